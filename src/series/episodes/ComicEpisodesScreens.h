/*
 * Defines the four full-page variants of the all-episodes screen on top of a shared base that
 * holds their behavior. Each supplies the type name under which its template is registered and the
 * id reported to analytics. The comic one alone also implements IComicEpisodesScreen.
 */
#pragma once

#include <string>
#include <string_view>

#include "src/series/IComicEpisodesScreen.h"
#include "src/series/episodes/ComicEpisodesScreenBase.h"

namespace Orvane::Series {

// The full all-episodes screens, opened from a series page's see-all button; they differ only in
// their screen ids.
class ComicEpisodesScreen final : public ComicEpisodesScreenBase, public virtual IComicEpisodesScreen {
public:
    // The template is registered as "Screens/" plus this name, and the root node is named after
    // it, so code that creates the screen by name has to use exactly this string.
    static constexpr std::string_view ScreenType = "ComicEpisodesScreen";
    static constexpr std::string_view AnalyticsId = "toon_all_episodes_page";
    std::string AnalyticsScreenId() const override { return std::string(AnalyticsId); }
};

class ComicEpisodesNovelScreen final : public ComicEpisodesScreenBase {
public:
    static constexpr std::string_view ScreenType = "ComicEpisodesNovelScreen";
    static constexpr std::string_view AnalyticsId = "novel_all_episodes_page";
    std::string AnalyticsScreenId() const override { return std::string(AnalyticsId); }
};

class ComicEpisodesShowsScreen final : public ComicEpisodesScreenBase {
public:
    static constexpr std::string_view ScreenType = "ComicEpisodesShowsScreen";
    static constexpr std::string_view AnalyticsId = "shows_all_episodes_page";
    std::string AnalyticsScreenId() const override { return std::string(AnalyticsId); }
};

class ComicEpisodesAudioScreen final : public ComicEpisodesScreenBase {
public:
    static constexpr std::string_view ScreenType = "ComicEpisodesAudioScreen";
    static constexpr std::string_view AnalyticsId = "audio_all_episodes_page";
    std::string AnalyticsScreenId() const override { return std::string(AnalyticsId); }
};

} // namespace Orvane::Series
