/*
 * Holds the re-engagement schedule as three nested JSON records: the root lists the notifications,
 * and each notification has a delay and its candidate texts as pairs of localization keys. The
 * types only store values and name their JSON keys, so picking a text and applying the delivery
 * window is left to the code that reads them.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>
#include <vector>

namespace Orvane::MobileNotifications {

// Localization keys of one notification text.
struct NotificationLocalizationKeys {
    std::string nameKey{};
    std::string descriptionKey{};

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&NotificationLocalizationKeys::nameKey, "nameKey"),
                            Json::Field(&NotificationLocalizationKeys::descriptionKey, "descriptionKey"));
    }
};

// One re-engagement notification; one of its texts is picked at random.
struct NotificationConfig {
    std::vector<NotificationLocalizationKeys> localizationKeys{};
    // A float, so part days can be written: 1.5 stands for 36 hours.
    float delayDays = 0.0f;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&NotificationConfig::localizationKeys, "localizationKeys"),
                            Json::Field(&NotificationConfig::delayDays, "delayDays"));
    }
};

// Re-engagement notifications counted from the day of scheduling, with their delivery window.
struct NotificationsConfig final : public Config::ConfigRecord<NotificationsConfig> {
    std::vector<NotificationConfig> notifications{};
    // Hours are floats too, so 9.5 is nine and a half hours; both ends of the window stay 0 until
    // the config sets them.
    float allowedHoursStart = 0.0f;
    float allowedHoursEnd = 0.0f;
    float minHoursBetweenNotifications = 0.0f;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&NotificationsConfig::notifications, "notifications"),
            Json::Field(&NotificationsConfig::allowedHoursStart, "allowedHoursStart"),
            Json::Field(&NotificationsConfig::allowedHoursEnd, "allowedHoursEnd"),
            Json::Field(&NotificationsConfig::minHoursBetweenNotifications, "minHoursBetweenNotifications"));
    }
};

} // namespace Orvane::MobileNotifications
