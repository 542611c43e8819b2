/*
 * Stands in for the real client by recording each request and returning a task that stays pending.
 * The test ends it through Answer or Fail, giving the call's index in sending order, or by
 * cancelling the token passed with the send. The listener sets and the recorded calls are public,
 * so a test can register handlers and inspect what was sent.
 */
#pragma once

#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/client/IGameClient.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Testing {

// A content client whose calls the test completes by hand.
class FakeGameClient : public Protocol::IGameClient {
public:
    struct Call {
        Network::HttpMethod method;
        std::string url;
        Protocol::RequestHeaders headers;
        std::optional<std::string> tokenOverride;
        std::optional<std::string> body;
        Platform::TaskCompletionSource<Protocol::NetworkResponse> source;
    };

    // Tells holders of the lifetime token that the client is going away, before its members are
    // destroyed.
    ~FakeGameClient() override { lifetime.Cancel(); }

    Platform::Event<>& OnReloadFailedRequests() override { return reload; }
    Platform::CancellationToken Lifetime() const override { return lifetime.Token(); }
    // The unnamed bool is ignored and not recorded, so tests cannot check it.
    Platform::Task<Protocol::NetworkResponse> SendRequest(Network::HttpMethod method, std::string url,
                                                          Protocol::RequestHeaders headers, bool,
                                                          Platform::CancellationToken token,
                                                          std::optional<std::string> backendTokenOverride,
                                                          std::optional<std::string> body) override
    {
        calls.push_back(
            {method, std::move(url), std::move(headers), std::move(backendTokenOverride), std::move(body), {}});
        // The callback captures a copy, not a reference into the vector: a later push_back may
        // move the calls and leave a reference dangling.
        auto source = calls.back().source;
        registrations.push_back(token.Register([source]() mutable { source.TrySetCanceled(); }));
        return calls.back().source.GetTask();
    }

    void Answer(std::size_t index, int status, std::string text)
    {
        // Goes through the Try form because cancellation may already have ended the call.
        calls.at(index).source.TrySetResult({status, std::move(text)});
    }
    void Fail(std::size_t index, int status, std::string message = "failed");

    Utils::GenericListeners requestListeners;
    Utils::GenericListeners responseListeners;
    Platform::Event<> reload;
    std::vector<Call> calls;
    std::vector<Platform::CancellationRegistration> registrations;
    Platform::CancellationTokenSource lifetime;

protected:
    Utils::GenericListeners& GlobalRequestListeners() override { return requestListeners; }
    Utils::GenericListeners& GlobalResponseListeners() override { return responseListeners; }
};

} // namespace Orvane::Testing
