#pragma once

#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/screens/launch/DeepLinkPayload.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Orvane {

class IDeepLinksSource;

namespace Protocol {
class IGameClient;
struct ToonResource;
} // namespace Protocol

// Takes the launch deep link from its source during start-up and loads the linked title, so
// the first screen can open it. A missing link or title is no start failure.
class DeepLinkToonLoader final : public AsyncInitializationServiceBase {
public:
    static constexpr std::string_view LogChannel = "DeepLinkToonLoader";

    // `appsFlyerManager`: the install-attribution service, whose own completion comes first.
    DeepLinkToonLoader(IDeepLinksSource& deepLinksSource, Protocol::IGameClient& client,
                       const AsyncInitializationServiceBase& appsFlyerManager);
    ~DeepLinkToonLoader() override;

    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    std::vector<Platform::Task<bool>> DependentServices() const override;

    // The single published title of an AppContent link; null for anything else or on failure.
    Platform::Task<std::shared_ptr<const Protocol::ToonResource>> LoadToon(DeepLinkPayload payload);

    const std::optional<DeepLinkPayload>& LaunchDeepLink() const { return _launchDeepLink; }
    const std::shared_ptr<const Protocol::ToonResource>& LaunchDeepLinkToon() const { return _launchDeepLinkToon; }

private:
    Platform::Task<> LoadLaunchLinkAsync();

    IDeepLinksSource& _deepLinksSource;
    Protocol::IGameClient& _client;
    const AsyncInitializationServiceBase& _appsFlyerManager;
    std::optional<DeepLinkPayload> _launchDeepLink;
    std::shared_ptr<const Protocol::ToonResource> _launchDeepLinkToon;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane
