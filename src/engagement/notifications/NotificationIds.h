#pragma once

namespace Orvane::MobileNotifications {

struct NotificationIds {
    // The re-engagement notifications take this one and the following, in list order.
    static constexpr int DaysSinceLaunchFirst = 1000;
};

} // namespace Orvane::MobileNotifications
