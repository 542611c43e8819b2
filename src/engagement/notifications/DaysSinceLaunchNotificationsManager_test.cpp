/*
 * Checks the rule that fits a reminder's time to the allowed hours and the minimum gap. A table of
 * cases runs through the static ToAllowedHours, which takes its config as an argument, so no
 * manager or device is needed.
 */
#include "src/engagement/notifications/DaysSinceLaunchNotificationsManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Orvane::MobileNotifications {
namespace {

// Year and month are fixed, so a case reads as day and hour only.
DateTime At(int day, int hour, int minute = 0)
{
    return DateTime(2026, 3, day, hour, minute, 0, 0, DateTimeKind::Local);
}

TEST(DaysSinceLaunchNotificationsManager, ToAllowedHoursMovesATimeIntoTheWindowAndTheGapAfterThePrevious)
{
    struct Case {
        const char* name;
        float start;
        float end;
        float gap;
        DateTime value;
        std::optional<DateTime> previous;
        DateTime expected;
    };
    // Cases with a gap of 0 and no previous time test the window alone; those with bounds 0 and 0
    // switch the window off and test the gap alone. The last one joins both: 20:00 on the 6th plus
    // 4 hours is midnight on the 7th, which lies before that day's start, so the result is 10:00
    // on the 7th.
    const std::vector<Case> cases = {
        {"after the window: next day's start", 10, 22, 0, At(5, 23), std::nullopt, At(6, 10)},
        {"before the window: its start", 10, 22, 0, At(5, 8), std::nullopt, At(5, 10)},
        {"at the window's end", 10, 22, 0, At(5, 22), std::nullopt, At(5, 22)},
        {"at the window's start", 10, 22, 0, At(5, 10), std::nullopt, At(5, 10)},
        {"half hours", 9.5f, 22, 0, At(5, 9), std::nullopt, At(5, 9, 30)},
        {"across midnight, between end and start", 20, 8, 0, At(5, 12), std::nullopt, At(5, 20)},
        {"across midnight, early morning", 20, 8, 0, At(5, 3), std::nullopt, At(5, 3)},
        {"across midnight, late evening", 20, 8, 0, At(5, 23), std::nullopt, At(5, 23)},
        {"no window", 12, 12, 0, At(5, 3), std::nullopt, At(5, 3)},
        {"same delay: the gap after the previous", 0, 0, 4, At(6, 12), At(6, 12), At(6, 16)},
        {"landing before the previous", 0, 0, 4, At(6, 9), At(6, 12), At(6, 16)},
        {"far enough after the previous", 0, 0, 4, At(6, 17), At(6, 12), At(6, 17)},
        {"the gap pushes it out of the window", 10, 22, 4, At(6, 20), At(6, 20), At(7, 10)},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, since all cases share one assertion.
        SCOPED_TRACE(c.name);
        NotificationsConfig config;
        config.allowedHoursStart = c.start;
        config.allowedHoursEnd = c.end;
        config.minHoursBetweenNotifications = c.gap;
        EXPECT_EQ(DaysSinceLaunchNotificationsManager::ToAllowedHours(c.value, c.previous, config), c.expected);
    }
}

} // namespace
} // namespace Orvane::MobileNotifications
