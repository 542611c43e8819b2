/*
 * Declares the client that carries community requests and the events raised around them. The
 * public SendRequest drops the header list and passes the rest to the private Send, which takes
 * the access token either from the override or from the token service. That service in turn sends
 * its own request through this client, so the two are built separately and joined by
 * SetAuthService.
 */
#pragma once

#include "platform/net/HttpClient.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "src/backend/client/GenericListeners.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/community/IUgmcClient.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Ugmc {

class UgmcAuthService;

// The community API's transport: every call carries the community token as "accessToken" and
// nothing of the request's own header list.
class UgmcClient final : public IUgmcClient {
public:
    static constexpr std::string_view LogChannel = "UgmcClient";
    static constexpr std::string_view AccessTokenHeaderName = "accessToken";

    UgmcClient(Platform::HttpClient& httpClient, ServerEndpointsConfig& serverEndpointsConfig);
    // Completions arriving after teardown touch nothing.
    ~UgmcClient() override;

    // Running transfers and the token service hold this object's address, so it is neither copied
    // nor moved.
    UgmcClient(const UgmcClient&) = delete;
    UgmcClient& operator=(const UgmcClient&) = delete;

    Platform::Event<>& OnReloadFailedRequests() override { return _onReloadFailedRequests; }
    Platform::Event<int>& OnShowRequestErrorPopup() override { return _onShowRequestErrorPopup; }
    void InvokeOnReloadFailedRequests() override;
    // The token service needs this client too: the cycle is cut here, once, at start-up.
    void SetAuthService(UgmcAuthService& authService) { _authService = &authService; }
    // Cancelled by the destructor, so work started on behalf of this client can tell when it has
    // ended.
    Platform::CancellationToken Lifetime() const override { return _lifetime.Token(); }

    // `headers` is not sent; a non-empty `backendTokenOverride` replaces the community token.
    Platform::Task<Protocol::NetworkResponse> SendRequest(Network::HttpMethod method, std::string url,
                                                          Protocol::RequestHeaders headers, bool showPopupOnFailure,
                                                          Platform::CancellationToken token,
                                                          std::optional<std::string> backendTokenOverride,
                                                          std::optional<std::string> body) override;

protected:
    Utils::GenericListeners& GlobalRequestListeners() override { return _globalRequestListeners; }
    Utils::GenericListeners& GlobalResponseListeners() override { return _globalResponseListeners; }

private:
    // Strings and tokens are taken by value because this is a coroutine: after its first
    // suspension, references to the caller's temporaries would dangle.
    Platform::Task<Protocol::NetworkResponse> Send(Network::HttpMethod method, std::string url,
                                                   bool showPopupOnFailure, Platform::CancellationToken token,
                                                   std::optional<std::string> backendTokenOverride,
                                                   std::optional<std::string> body);

    Platform::HttpClient& _httpClient;
    // Null until SetAuthService. Until then a call with a token override works, and one without it
    // fails with a 401.
    UgmcAuthService* _authService = nullptr;
    ServerEndpointsConfig& _serverEndpointsConfig;
    Utils::GenericListeners _globalRequestListeners;
    Utils::GenericListeners _globalResponseListeners;
    Platform::Event<> _onReloadFailedRequests;
    Platform::Event<int> _onShowRequestErrorPopup;
    // Its token is copied into each transfer's callback and stays readable there after this member
    // is destroyed.
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Ugmc
