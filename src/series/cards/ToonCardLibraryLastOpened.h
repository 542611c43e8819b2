#pragma once

#include <string>
#include <string_view>

#include "src/series/cards/ToonCardLibrary.h"

namespace Orvane {
class ITimeManager;
}
namespace Orvane::Localization {
class ILocalizationManager;
}

namespace Orvane::Series {

// A recently viewed cell: the library card with the day the title was last read.
class ToonCardLibraryLastOpened final : public ToonCardLibrary {
public:
    static constexpr std::string_view TodayKey = "tag_today";
    static constexpr std::string_view YesterdayKey = "date_yesterday";
    static constexpr std::string_view LastOpenedKey = "tag_last_opened";

    // Template settings.
    void SetLastOpenedText(Platform::Text* text) { _lastOpenedText = text; }

    void Inject(Platform::Container& container) override;

    // The text for a title read at `lastReadAt` (Unix seconds) as seen at `now`.
    static std::string LastOpenedText(std::int64_t lastReadAt, const ITimeManager& time,
                                      const Localization::ILocalizationManager& localization);

protected:
    void SetData(std::shared_ptr<Protocol::LibraryToonResource> data) override;

private:
    Platform::Text* _lastOpenedText = nullptr;
    ITimeManager* _timeManager = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
};

} // namespace Orvane::Series
