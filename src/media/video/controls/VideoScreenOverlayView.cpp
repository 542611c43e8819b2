/*
 * Keeps the overlay's labels, play sprites and side panels in step with the video manager and its
 * current player. Awake subscribes to the manager, the toggle and the button, while OnEnable
 * redraws what may have changed while the overlay was hidden. Player events are followed
 * separately, because that subscription moves to the new player at each change. Input goes the
 * other way: the toggle drives the player, and the player's events then bring the sprites up to
 * date. The parts and the manager must be set before Awake, or their subscriptions are not made.
 */
#include "src/media/video/controls/VideoScreenOverlayView.h"

#include <cmath>
#include <string>

#include "platform/di/Container.h"
#include "platform/media/IMediaPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonResource.h"
#include "src/community/IBotPanelView.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/media/IVideoScreen.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/controls/VideoPlayToggle.h"
#include "src/screens/IScreenManager.h"
#include "src/series/formats/TryOtherFormatsController.h"

namespace Orvane::Media {

void VideoScreenOverlayView::Inject(Platform::Container& container)
{
    Construct(container.Resolve<VideoScreenManager>(), &container.Resolve<IScreenManager>(),
              &container.Resolve<Localization::ILocalizationManager>());
}

void VideoScreenOverlayView::Awake()
{
    if (_videoManager) {
        // The player that already exists is followed at once, since the subscription below reports
        // only later changes.
        Follow(_videoManager->CurrentPlayer());
        _playerChanged =
            _videoManager->OnVideoPlayerChanged().Subscribe([this] { Follow(_videoManager->CurrentPlayer()); });
        _videoChanged = _videoManager->OnVideoHasChanged().Subscribe([this] {
            RefreshPlaySprites(IsPlaying());
            RefreshEpisodeLabels();
        });
        _toonChanged = _videoManager->OnCurrentToonChanged().Subscribe(
            [this](const std::shared_ptr<Protocol::ToonResource>& toon) { SetToonResource(toon); });
    }
    if (_parts.playToggle)
        _toggleChanged = _parts.playToggle->onValueChanged.Subscribe([this](bool) { OnPlayToggle(); });
    if (_parts.allEpisodesButton)
        _allEpisodesClick = _parts.allEpisodesButton->onClick.Subscribe([this] { OnAllEpisodesClick(); });
    RefreshPlaySprites(IsPlaying());
}

void VideoScreenOverlayView::OnEnable()
{
    const bool playing = IsPlaying();
    RefreshPlaySprites(playing);
    // On means not playing, the reverse of IsPlaying. The silent setter matters: a notification
    // would reach OnPlayToggle and pause or start the video merely because the overlay was shown.
    if (_parts.playToggle)
        _parts.playToggle->SetIsOnWithoutNotify(!playing);
    if (_parts.toonTitle && _videoManager)
        _parts.toonTitle->SetText(_videoManager->GetToonTitle());
    RefreshEpisodeLabels();
}

// These callbacks capture this, so the manager and the player must not reach them once the
// component is destroyed.
void VideoScreenOverlayView::OnDestroy()
{
    _playerChanged.Reset();
    _videoChanged.Reset();
    _toonChanged.Reset();
    _playerEvents.Reset();
}

void VideoScreenOverlayView::SetToonResource(const std::shared_ptr<Protocol::ToonResource>& toon)
{
    if (_parts.tryOtherFormatsController)
        _parts.tryOtherFormatsController->SetToonResource(toon);
    // With no toon the bot panel still gets an Init call, with an empty story group id, instead of
    // keeping the previous toon's.
    if (_parts.botPanelView)
        _parts.botPanelView->Init(toon ? toon->storyGroupId : std::string(), std::string(IVideoScreen::AnalyticsId));
}

// A missing manager, player or control reads as not playing, so callers can use it at any stage of
// setup.
bool VideoScreenOverlayView::IsPlaying() const
{
    Platform::IMediaPlayer* player = _videoManager ? _videoManager->CurrentPlayer() : nullptr;
    return player && player->Control() && player->Control()->IsPlaying();
}

void VideoScreenOverlayView::Follow(Platform::IMediaPlayer* player)
{
    // The old subscription ends first, so a replaced player can no longer change the sprites. A
    // null player simply leaves nothing followed.
    _playerEvents.Reset();
    _videoPlayer = player;
    if (player)
        _playerEvents = player->Events().Subscribe(
            [this](Platform::IMediaPlayer&, Platform::MediaEvent event) { OnPlayerEvent(event); });
}

void VideoScreenOverlayView::OnPlayerEvent(Platform::MediaEvent event)
{
    using Type = Platform::MediaEventType;
    // Only events that change between playing and paused matter here; the others leave the sprites
    // alone.
    if (event.type == Type::Started || event.type == Type::Unpaused)
        RefreshPlaySprites(true);
    else if (event.type == Type::Paused)
        RefreshPlaySprites(false);
}

void VideoScreenOverlayView::RefreshPlaySprites(bool playing)
{
    if (!_parts.playToggle)
        return;
    // The sprites show what a press would do, so a playing video gets the pause pair and a paused
    // one the play pair.
    if (playing)
        _parts.playToggle->SetSprites(_parts.pauseSpriteDefault, _parts.pauseSpriteActive);
    else
        _parts.playToggle->SetSprites(_parts.playSpriteDefault, _parts.playSpriteActive);
}

void VideoScreenOverlayView::RefreshEpisodeLabels()
{
    if (!_videoManager)
        return;
    if (_parts.episodeTitle)
        _parts.episodeTitle->SetText(_videoManager->GetEpisodeTitle());
    if (_parts.episodeNumberTitle && _localization)
        _parts.episodeNumberTitle->SetText(
            _localization->GetStringByKey(std::string(EpisodeNumberKey), std::string(NumberSubstitution),
                                          std::to_string(_videoManager->GetEpisodeNumber())));
}

void VideoScreenOverlayView::OnPlayToggle()
{
    // The toggle's value is not trusted: the player's state decides.
    Platform::IMediaPlayer* player = _videoManager ? _videoManager->CurrentPlayer() : nullptr;
    if (!player || !player->Control())
        return;
    if (player->Control()->IsPlaying())
        player->Control()->Pause();
    else
        player->Control()->Play();
}

// Stores the viewing progress and does no navigation itself. Without an open video screen there is
// no reading time to report, so nothing is stored.
void VideoScreenOverlayView::OnAllEpisodesClick()
{
    if (!_screenManager || !_videoManager)
        return;
    auto* screen = _screenManager->FindScreen<IVideoScreen>();
    if (!screen)
        return;
    Platform::IMediaPlayer* player = _videoManager->CurrentPlayer();
    // A player without media information counts as position 0. The position is then cut to whole
    // seconds: 83.7 is stored as 83, and a negative one as 0.
    const double position = player && player->Info() ? player->Info()->CurrentTime() : 0.0;
    _videoManager->SetCurrentVideoProgress(static_cast<int>(std::floor(std::max(position, 0.0))),
                                           screen->TimeSinceStartReadingSeconds());
}

} // namespace Orvane::Media
