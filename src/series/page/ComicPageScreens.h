/*
 * Binds the series pages to their identifiers at compile time. ComicPageOf takes the page class
 * itself as its parameter and reads the static constants from it, so a page with no special
 * behaviour only declares them. The back button, a failed refresh and a failed reinit all end in
 * CloseOwnType, which is virtual so that a page can add its own cleanup.
 */
#pragma once

#include <string>
#include <string_view>

#include "src/series/page/ComicPageBase.h"

namespace Orvane::Series {

// The series pages of the four content types: what differs is their ids, channels and the
// continue button's texts.
template <class TPage>
class ComicPageOf : public ComicPageBase {
public:
    std::string AnalyticsScreenId() const override { return std::string(TPage::AnalyticsId); }
    // Returning a view is enough here, since the constants refer to string literals that live as
    // long as the program.
    std::string_view LogChannel() const override { return TPage::LogChannelName; }
    std::string_view PageAnalyticsScreenId() const override { return TPage::AnalyticsId; }

    void OnBackButtonPressed() override
    {
        ComicPageBase::OnBackButtonPressed();
        // Runs after the base handling, because closing may take this page off the screen.
        CloseOwnType();
    }

protected:
    void OnFailedRefresh() override
    {
        LogError("Unable to refresh " + std::string(TPage::LogChannelName) + "! See logs.");
        CloseOwnType();
    }
    void OnFailedReinit(const std::string& reason) override
    {
        LogError("Unable to reinit " + std::string(TPage::LogChannelName) + "! Reason: " + reason + ".");
        CloseOwnType();
    }
    void CloseOwnType() override;
};

class ComicPageScreen final : public ComicPageOf<ComicPageScreen> {
public:
    // The screens manager registers, creates and counts pages under this string, so it has to
    // differ between page classes; two pages with one value would share a single entry.
    static constexpr std::string_view ScreenType = "ComicPageScreen";
    static constexpr std::string_view LogChannelName = "ComicPageScreen";
    static constexpr std::string_view AnalyticsId = "toon_page";

protected:
    // Clears the preview strip, which OnProcessedEpisodeDataInMultipageRequest then fills episode
    // by episode.
    void InitVariants() override;
    void OnProcessedEpisodeDataInMultipageRequest(int dataIndex,
                                                  const std::shared_ptr<Protocol::EpisodeResource>& episode) override;
};

class ComicPageNovelScreen final : public ComicPageOf<ComicPageNovelScreen> {
public:
    static constexpr std::string_view ScreenType = "ComicPageNovelScreen";
    static constexpr std::string_view LogChannelName = "ComicPageNovelScreen";
    static constexpr std::string_view AnalyticsId = "novel_page";
};

class ComicPageShowsScreen final : public ComicPageOf<ComicPageShowsScreen> {
public:
    static constexpr std::string_view ScreenType = "ComicPageShowsScreen";
    static constexpr std::string_view LogChannelName = "ComicPageShowsScreen";
    static constexpr std::string_view AnalyticsId = "shows_page";

    // Picks a text by whether any progress exists, as a show is watched and not read; the audio
    // page does the same for listening.
    std::string ContinueReadingButtonLocKey() const override
    {
        return HaveAnyReadingProgress() ? "continue_watch_cta" : "start_watch_cta";
    }

protected:
    // Closes the video screen before the page itself.
    void CloseOwnType() override;
};

class ComicPageAudioScreen final : public ComicPageOf<ComicPageAudioScreen> {
public:
    static constexpr std::string_view ScreenType = "ComicPageAudioScreen";
    static constexpr std::string_view LogChannelName = "ComicPageAudioScreen";
    static constexpr std::string_view AnalyticsId = "audio_page";

    std::string ContinueReadingButtonLocKey() const override
    {
        return HaveAnyReadingProgress() ? "continue_listening_btn" : "start_listen_cta";
    }
};

} // namespace Orvane::Series
