/*
 * Declares the episode list in its drawer form. Loading, cards and clicks are inherited from
 * ComicEpisodesScreenBase; the drawer adds the counter text and reports itself as not covering the
 * screen. The derived drawers differ from it in their type and analytics names, by which the
 * screens are told apart.
 */
#pragma once

#include <string>
#include <string_view>

#include "src/series/IAllEpisodesAudioBottomDrawerScreen.h"
#include "src/series/IAllEpisodesBottomDrawerScreen.h"
#include "src/series/IAllEpisodesReaderDrawerScreen.h"
#include "src/series/episodes/ComicEpisodesScreenBase.h"

namespace Platform {
class Text;
}

namespace Orvane::Series {

// The all-episodes list as a drawer over the reader or a player, which stay visible and live
// below it; it also shows which episode of how many is open.
class AllEpisodesBottomDrawerScreen : public ComicEpisodesScreenBase,
                                      public virtual IAllEpisodesReaderDrawerScreen,
                                      public virtual IAllEpisodesBottomDrawerScreen {
public:
    static constexpr std::string_view ScreenType = "AllEpisodesBottomDrawerScreen";
    // Derived classes hide this constant, they do not override it. Each therefore overrides
    // AnalyticsScreenId as well, since the body inherited from here would still return this value.
    static constexpr std::string_view AnalyticsId = "toon_all_episodes_bottom_drawer";

    void SetEpisodesCountText(Platform::Text* text) { _episodesCountText = text; }
    Platform::Text* EpisodesCountText() const { return _episodesCountText; }

    bool IsFullscreenOpaqueWhenFadedIn() const override { return false; }
    std::string AnalyticsScreenId() const override { return std::string(AnalyticsId); }

    using ComicEpisodesScreenBase::SetupEpisodeNumber;
    // Without the using declaration above, this overload would hide the one taking a single
    // number, and the call to it in the body would not compile.
    void SetupEpisodeNumber(int currentEpisodeNumber, int totalEpisodes) override;

private:
    // May be null; the number still reaches the base list then, and just the counter is left out.
    Platform::Text* _episodesCountText = nullptr;
};

class AllEpisodesNovelsBottomDrawerScreen final : public AllEpisodesBottomDrawerScreen {
public:
    static constexpr std::string_view ScreenType = "AllEpisodesNovelsBottomDrawerScreen";
    static constexpr std::string_view AnalyticsId = "novel_all_episodes_bottom_drawer";
    std::string AnalyticsScreenId() const override { return std::string(AnalyticsId); }
};

class AllEpisodesShowsBottomDrawerScreen final : public AllEpisodesBottomDrawerScreen {
public:
    static constexpr std::string_view ScreenType = "AllEpisodesShowsBottomDrawerScreen";
    static constexpr std::string_view AnalyticsId = "show_all_episodes_bottom_drawer";
    std::string AnalyticsScreenId() const override { return std::string(AnalyticsId); }
};

// Adds the audio interface to those of the drawer, while the novels and shows drawers add none.
class AllEpisodesAudioBottomDrawerScreen final : public AllEpisodesBottomDrawerScreen,
                                                 public virtual IAllEpisodesAudioBottomDrawerScreen {
public:
    static constexpr std::string_view ScreenType = "AllEpisodesAudioBottomDrawerScreen";
    static constexpr std::string_view AnalyticsId = "audio_all_episodes_page_overlay";
    std::string AnalyticsScreenId() const override { return std::string(AnalyticsId); }
};

} // namespace Orvane::Series
