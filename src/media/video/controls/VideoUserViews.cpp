/*
 * Connects two small groups of user controls to the video manager. The auto-continue view passes
 * toggle changes on to the auto-unlock service, and the actions panel points its toggles and share
 * button at the current video whenever the player changes.
 */
#include "src/media/video/controls/VideoUserViews.h"

#include "platform/di/Container.h"
#include "platform/ui/Toggle.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/engagement/IShareButton.h"
#include "src/engagement/ISharingManager.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/series/ILikesFavoritesToggle.h"

namespace Orvane::Media {

void VideoScreenAutoContinueView::Inject(Platform::Container& container)
{
    Construct(container.Resolve<VideoScreenManager>(), container.Resolve<Commerce::IAutoUnlockService>());
}

void VideoScreenAutoContinueView::OnEnable()
{
    if (!_toggle || !_manager || !_autoUnlockService)
        return;
    _changed = _toggle->onValueChanged.Subscribe([this](bool value) {
        // Read when the toggle changes, not when subscribing, so the setting applies to the
        // episode current at that moment. With no playlist element a null episode is passed along
        // with the toon id.
        const std::shared_ptr<PlaylistElement>& element = _manager->CurrentPlaylistElement();
        _autoUnlockService->EnableAutoUnlock(_manager->CurrentToonId(), element ? element->episodeResource : nullptr,
                                             value);
    });
}

void VideoUserActionsPanel::Inject(Platform::Container& container)
{
    // Sharing is bound in the app; a host without it shows the panel without a share button.
    Construct(container.TryResolve<Analytics::ISharingManager>(), container.Resolve<VideoScreenManager>());
}

void VideoUserActionsPanel::Start()
{
    if (!_videoScreenManager)
        return;
    _playerChanged = _videoScreenManager->OnVideoPlayerChanged().Subscribe([this] { Setup(); });
    // Fills the panel for the video already current, since the subscription covers only later
    // changes.
    Setup();
}

void VideoUserActionsPanel::Setup()
{
    for (Series::ILikesFavoritesToggle* toggle : _toggles)
        if (toggle)
            toggle->SetToon(_videoScreenManager->CurrentToon());
    const std::shared_ptr<PlaylistElement>& element = _videoScreenManager->CurrentPlaylistElement();
    // The toggles above are set even when this returns early; only sharing needs a complete
    // element with both its video and its episode.
    if (!_shareButton || !element || !element->videoResource || !element->episodeResource)
        return;
    if (_sharingManager && _sharingManager->IsSharingEnabled())
        _shareButton->Init(element->episodeResource, element->videoResource->version);
}

} // namespace Orvane::Media
