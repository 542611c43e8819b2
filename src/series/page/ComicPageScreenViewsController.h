#pragma once

#include <memory>

#include "src/series/page/ComicPageViewsController.h"

namespace Orvane::Series {

// The comic page's views, with the strip of episode previews.
class ComicPageScreenViewsController final : public ComicPageViewsController {
public:
    void Dispose() override
    {
        ComicPageViewsController::Dispose();
        ResetPreviews();
    }
    void NotifyEverythingLoaded() override { ComicPageViewsController::NotifyEverythingLoaded(); }

    // The preview strip arrives with the page's view blocks; until then it holds nothing.
    void ResetPreviews() { }
    void AddToPreviewEpisodes(int dataIndex, const std::shared_ptr<Protocol::EpisodeResource>& episode)
    {
        (void)dataIndex;
        (void)episode;
    }
};

} // namespace Orvane::Series
