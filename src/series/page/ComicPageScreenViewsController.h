/*
 * Extends the shared page views with an optional strip of episode previews. Calls from the page
 * are passed on to the strip when one has been set and do nothing otherwise, so the same
 * controller also works for a layout without it.
 */
#pragma once

#include <memory>

#include "src/series/page/ComicPagePreviewEpisodesView.h"
#include "src/series/page/ComicPageViewsController.h"

namespace Orvane::Series {

// The comic page's views, with the strip of episode previews.
class ComicPageScreenViewsController final : public ComicPageViewsController {
public:
    void SetPreviewEpisodesView(ComicPagePreviewEpisodesView* view) { _comicPagePreviewEpisodesView = view; }
    ComicPagePreviewEpisodesView* PreviewEpisodesView() const { return _comicPagePreviewEpisodesView; }

    void Dispose() override
    {
        ComicPageViewsController::Dispose();
        ResetPreviews();
    }
    // The base views are told first, then the strip, which now hides the cells that received no
    // cover.
    void NotifyEverythingLoaded() override
    {
        ComicPageViewsController::NotifyEverythingLoaded();
        if (_comicPagePreviewEpisodesView)
            _comicPagePreviewEpisodesView->NotifyEverythingLoaded();
    }

    void ResetPreviews()
    {
        if (_comicPagePreviewEpisodesView)
            _comicPagePreviewEpisodesView->ResetPreviews();
    }
    void AddToPreviewEpisodes(int dataIndex, const std::shared_ptr<Protocol::EpisodeResource>& episode)
    {
        if (_comicPagePreviewEpisodesView)
            _comicPagePreviewEpisodesView->AddIfNeed(dataIndex, episode);
    }

private:
    // Not owned: the controller only forwards to the strip and never deletes it.
    ComicPagePreviewEpisodesView* _comicPagePreviewEpisodesView = nullptr;
};

} // namespace Orvane::Series
