#pragma once

#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/discovery/IOnboardingManager.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Orvane {

class ITimeManager;

namespace Analytics {
class IAnalyticsController;
} // namespace Analytics

namespace Config {
class GameBalanceController;
} // namespace Config

namespace Protocol {
class IGameClient;
struct ToonResource;
} // namespace Protocol

namespace StorageSystem {
class IStorage;
} // namespace StorageSystem

namespace Onboarding {

struct OnboardingConfig;

// The first-run title choice as the start sees it: at start it reads its configuration and
// loads the configured titles. A failure there stays in its own completion; only a failed
// configuration service fails its start.
class OnboardingManager final : public AsyncInitializationServiceBase, public IOnboardingManager {
public:
    static constexpr std::string_view LogChannel = "OnboardingManager";
    static constexpr std::string_view ConfigKey = "onboarding_config_v3";
    // The cards open the first episode, so the episodes come with the titles.
    static constexpr Protocol::ToonIncludeFlags IncludeFlags =
        Protocol::ToonIncludeFlags::Media | Protocol::ToonIncludeFlags::Episodes | Protocol::ToonIncludeFlags::Tags;

    OnboardingManager(Config::GameBalanceController& gameBalanceController, Protocol::IGameClient& client,
                      StorageSystem::IStorage& localStorage, ITimeManager& timeManager,
                      Analytics::IAnalyticsController& analyticsController);
    ~OnboardingManager() override;

    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    std::vector<Platform::Task<bool>> DependentServices() const override;

    bool IsLoaded() const override { return _isLoaded; }
    bool IsOnboardingEnabled() const override;
    bool IsOnboardingCompleted() const override;
    bool IsOnboardingSkipped() const override;
    bool ShouldLaunchOnboarding() const override;
    void Complete(const std::string& analyticsScreenId, OnboardingResultType result) override;
    void StartOnboarding(BaseScreen& onboardingScreen) override;

    // The configured titles found at start, in the configuration's order.
    const std::vector<std::shared_ptr<const Protocol::ToonResource>>& Toons() const { return _toons; }
    const std::shared_ptr<OnboardingConfig>& Config() const { return _config; }

private:
    Platform::Task<> LoadAsync(Platform::CancellationToken token);

    Config::GameBalanceController& _gameBalanceController;
    Protocol::IGameClient& _client;
    StorageSystem::IStorage& _localStorage;
    ITimeManager& _timeManager;
    Analytics::IAnalyticsController& _analyticsController;
    std::shared_ptr<OnboardingConfig> _config;
    std::vector<std::shared_ptr<const Protocol::ToonResource>> _toons;
    bool _isLoaded = false;
    // Cancelled when the service goes away: nothing resumes into it afterwards.
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Onboarding
} // namespace Orvane
