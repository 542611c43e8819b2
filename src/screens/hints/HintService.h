/*
 * Declares a service that joins remote hint limits with locally stored view counts. It keeps the
 * config after Initialize but holds no counts of its own, so two instances over the same
 * preferences see the same numbers.
 */
#pragma once

#include "platform/di/IInitializable.h"
#include "src/core/config/records/HintsConfig.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class Container;
}

namespace Orvane {

class ITimeManager;

namespace Analytics {
class IAnalyticsController;
}
namespace Config {
class GameBalanceController;
}
namespace StorageSystem {
class AppPreferences;
}

// The rules of the coach-mark hints ("hints_config", read once at start), the view count of
// each hint (a preference named after its type) and the hint analytics.
class HintService : public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "HintService";

    explicit HintService(Platform::Container& container);
    // Takes the services directly, which lets a test pass fakes without a container.
    HintService(Config::GameBalanceController& gameBalanceController,
                Analytics::IAnalyticsController& analyticsController, ITimeManager& timeManager,
                StorageSystem::AppPreferences& preferences);

    void Initialize() override;

    bool NeedToShowHint(HintType type, int screenViewCount);
    bool IsShowLimitReached(HintType type);
    int GetHintViewCount(HintType type);
    void IncHintViewCount(HintType type);
    void SendHintShowedEvent(HintType hintType, const std::string& screenId);
    void SendHintHiddenEvent(HintType hintType, const std::string& screenId);

    static std::string TypeName(HintType type);

private:
    const HintConfig* FindHint(HintType type) const;

    // The four references are borrowed, so their objects must outlive this service.
    Config::GameBalanceController& _gameBalanceController;
    Analytics::IAnalyticsController& _analyticsController;
    ITimeManager& _timeManager;
    StorageSystem::AppPreferences& _preferences;
    // Empty until Initialize. FindHint hands out raw pointers obtained from it, so they should not
    // be kept beyond the call.
    std::shared_ptr<HintsConfig> _hintsConfig;
};

} // namespace Orvane
