#pragma once

#include "platform/runtime/Subscription.h"
#include "src/backend/client/AppSettings.h"
#include "src/core/config/IServerUrlConfigProvider.h"

#include <string>
#include <string_view>

namespace Orvane {

// Base addresses of the content API, the purchase-validation service and the community service.
class ServerEndpointsConfig {
public:
    static constexpr std::string_view LogChannel = "ServerEndpointsConfig";
    static constexpr std::string_view DefaultProdApiUrl = "https://api.quillora.com";
    static constexpr std::string_view ProdPvsUrl = "https://pvs.quillora.com";
    static constexpr std::string_view ProdUgmcUrl = "https://community.quillora.com";

    // configuredApiUrl (the --api option) and configuredUgmcUrl (the --community option) replace
    // the built-in content API and community addresses when set.
    ServerEndpointsConfig(const AppSettings& appSettings, IServerUrlConfigProvider& gameBalance,
                          std::string configuredApiUrl = {}, std::string configuredUgmcUrl = {},
                          std::string configuredPvsUrl = {});
    ServerEndpointsConfig(const ServerEndpointsConfig&) = delete;
    ServerEndpointsConfig& operator=(const ServerEndpointsConfig&) = delete;

    const std::string& ApiUrl() const { return _prodApiUrl; }
    // The --pvs option replaces the built-in validation service address.
    const std::string& PvsUrl() const { return _pvsUrl; }
    const std::string& PvsProjectId() const;
    const std::string& UgmcUrl() const { return _ugmcUrl; }

    // Applies the remote override once: only an absolute https address on the built-in
    // host or a host the settings asset allows.
    void UpdateProdUrlFromConfigIfNeed();

    // Whether a remote API root may be used.
    bool IsAllowedApiUrl(std::string_view url) const;

private:
    const AppSettings& _appSettings;
    IServerUrlConfigProvider& _gameBalance;
    std::string _prodApiUrl;
    std::string _ugmcUrl;
    std::string _pvsUrl;
    Platform::Subscription _initializedSubscription;
    bool _overrideApplied = false;
};

} // namespace Orvane
