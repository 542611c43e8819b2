/*
 * Holds the parts of the series pages that need the full types of the services and view
 * controllers. Pages close themselves through the screens manager, so its history and use counts
 * stay in step with what is on screen. The comic page also feeds its preview strip.
 */
#include "src/series/page/ComicPageScreens.h"

#include "src/media/IVideoScreen.h"
#include "src/series/page/ComicPageDiContainer.h"
#include "src/series/page/ComicPageScreenViewsController.h"
#include "src/series/page/ComicPageScreensManager.h"

namespace Orvane::Series {

template <class TPage>
void ComicPageOf<TPage>::CloseOwnType()
{
    if (ComicPageDiContainer* services = Services(); services && services->ComicPageScreensManager())
        services->ComicPageScreensManager()->Close(TPage::ScreenType);
}

// The member template is defined in this source file, so a new page type needs its own
// instantiation here or it fails to link.
template class ComicPageOf<ComicPageScreen>;
template class ComicPageOf<ComicPageNovelScreen>;
template class ComicPageOf<ComicPageShowsScreen>;
template class ComicPageOf<ComicPageAudioScreen>;

void ComicPageScreen::InitVariants()
{
    if (auto* views = dynamic_cast<ComicPageScreenViewsController*>(ViewsController()))
        views->ResetPreviews();
}

void ComicPageScreen::OnProcessedEpisodeDataInMultipageRequest(
    int dataIndex, const std::shared_ptr<Protocol::EpisodeResource>& episode)
{
    if (auto* views = dynamic_cast<ComicPageScreenViewsController*>(ViewsController()))
        views->AddToPreviewEpisodes(dataIndex, episode);
}

void ComicPageShowsScreen::CloseOwnType()
{
    // The player opened from this page goes with it.
    if (IScreenManager* screens = ScreenManager())
        screens->CloseScreenIfExists<Media::IVideoScreen>();
    // The qualified name skips virtual dispatch; a plain CloseOwnType() would call this override
    // again without end.
    ComicPageOf<ComicPageShowsScreen>::CloseOwnType();
}

} // namespace Orvane::Series
