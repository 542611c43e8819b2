/*
 * Adds a last-read line to the library card. Inject fetches the clock and the localization
 * service, and SetData uses both to turn the record's Unix time into a localized label followed by
 * the day. A recent day is a localized word, an older one a short date.
 */
#include "src/series/cards/ToonCardLibraryLastOpened.h"

#include <cstdio>

#include "platform/di/Container.h"
#include "platform/ui/Text.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/DateExtensions.h"

namespace Orvane::Series {

namespace {

// The platform has no culture data: English writes month/day/year, the rest day.month.year.
std::string ShortDate(DateTime date, const Localization::ILocalizationManager& localization)
{
    if (localization.CurrentLanguageCode().rfind("en", 0) != 0)
        return DateExtensions::ToShortDateStringCultureIndependent(date);
    char text[16];
    std::snprintf(text, sizeof(text), "%d/%d/%d", date.Month(), date.Day(), date.Year());
    return text;
}

} // namespace

void ToonCardLibraryLastOpened::Inject(Platform::Container& container)
{
    ToonCardLibrary::Inject(container);
    // Either lookup may come back null, so SetData tests both pointers before it dereferences
    // them.
    _timeManager = container.TryResolve<ITimeManager>();
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
}

std::string ToonCardLibraryLastOpened::LastOpenedText(std::int64_t lastReadAt, const ITimeManager& time,
                                                      const Localization::ILocalizationManager& localization)
{
    const DateTime readAt = DateExtensions::FromUnixTimeSeconds(lastReadAt);
    // The cast drops the fraction, so this counts whole 24-hour spans rather than calendar dates:
    // 20 hours gives 0, 30 gives 1 and 49 gives 2, which falls through to the date.
    const auto days = static_cast<std::int64_t>((time.UtcNow() - readAt).TotalDays());
    std::string day;
    if (days == 0)
        day = localization.GetStringByKey(std::string(TodayKey));
    else if (days == 1)
        day = localization.GetStringByKey(std::string(YesterdayKey));
    else
        day = ShortDate(readAt, localization);
    return localization.GetStringByKey(std::string(LastOpenedKey)) + " <font=\"Inter-Bold SDF\">" + day + "</font>";
}

void ToonCardLibraryLastOpened::SetData(std::shared_ptr<Protocol::LibraryToonResource> data)
{
    ToonCardLibrary::SetData(data);
    if (!_lastOpenedText)
        return;
    if (!data || !data->lastReadAt || !_timeManager || !_localizationManager) {
        // Blanked rather than skipped, since a recycled cell would otherwise keep the previous
        // title's day.
        _lastOpenedText->SetText("");
        return;
    }
    _lastOpenedText->SetText(LastOpenedText(*data->lastReadAt, *_timeManager, *_localizationManager));
}

} // namespace Orvane::Series
