#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "src/core/config/records/NotificationsConfig.h"
#include "src/core/util/DateTime.h"

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace Orvane {
class ITimeManager;
} // namespace Orvane

namespace Orvane::Config {
class GameBalanceController;
} // namespace Orvane::Config

namespace Orvane::MobileNotifications {

class IMobileNotificationsController;

// The reminders to come back: scheduled some days ahead each time the app loses focus, inside
// the allowed hours of the day and a minimum gap apart.
class DaysSinceLaunchNotificationsManager final : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "DaysSinceLaunchNotificationsManager";

    struct Dependencies {
        Config::GameBalanceController& gameBalanceController;
        IMobileNotificationsController& controller;
        const ITimeManager& timeManager;
        Platform::Event<bool>& appFocusChanged;
        // The text of a localization key.
        std::function<std::string(const std::string&)> localize;
    };

    explicit DaysSinceLaunchNotificationsManager(Dependencies dependencies);

    void Initialize() override;
    void Dispose() override;

    void AddNotifications();
    DateTime ToAllowedHours(DateTime value, std::optional<DateTime> previous) const;
    // The rule itself, for any window and gap.
    static DateTime ToAllowedHours(DateTime value, std::optional<DateTime> previous, const NotificationsConfig& config);

private:
    void OnAppFocusChanged(bool hasFocus);

    Dependencies _d;
    std::shared_ptr<NotificationsConfig> _config;
    Platform::Subscription _focus;
    std::mt19937 _random{std::random_device{}()};
};

} // namespace Orvane::MobileNotifications
