/*
 * Works out from the last view, the day's count and the configuration when a placement may show
 * its next ad. Days are compared by UTC date, and a limit of 0 turns the placement off.
 */
#include "src/engagement/ads/Placement.h"

#include "src/core/time/ITimeManager.h"

namespace Orvane::Engagement::Ads {

bool Placement::IsReady() const
{
    return DailyViewLimit() != 0 && GetCooldownRemainingTime() <= TimeSpan::Zero();
}

TimeSpan Placement::GetCooldownRemainingTime() const
{
    if (DailyViewLimit() == 0)
        return TimeSpan::Zero();
    const DateTime now = _timeManager.UtcNow();
    // With a limit of 3 used up at 22:00, the next view is due at midnight, so at 23:00 one hour
    // remains. Once the time has passed the result is negative, which IsReady accepts.
    const DateTime next = HasAnyViewsLeftToday(now) ? _data->lastView + _config.CooldownTimeSpan
                                                    : _data->lastView.Date() + TimeSpan::FromDays(1);
    return next - now;
}

void Placement::RefreshViewCount(DateTime timeStampUtc)
{
    if (timeStampUtc.Date() != _data->lastView.Date())
        _data->viewsCount = 0;
}

void Placement::SetStateViewed(DateTime utcNow)
{
    // The old count must go before lastView moves to today, or yesterday's views would count
    // against today.
    RefreshViewCount(utcNow);
    _data->lastView = utcNow;
    _data->viewsCount += 1;
}

bool Placement::HasAnyViewsLeftToday(DateTime utcNow) const
{
    const std::int32_t limit = DailyViewLimit();
    if (limit == 0)
        return false;
    if (limit == DailyViewUnlimited || _data->viewsCount < limit)
        return true;
    // A used-up count from an earlier day no longer binds, even before RefreshViewCount has
    // cleared it.
    return _data->lastView.Date() != utcNow.Date();
}

} // namespace Orvane::Engagement::Ads
