/*
 * Wires three overlay buttons to the video model: two step to the neighbouring episodes and one
 * opens the all-episodes drawer. Services arrive through Inject or Construct, and the click
 * subscriptions live from OnEnable to OnDisable. The video-changed subscription lives from Start
 * to OnDestroy. Enabling the component and each video change both lead to Refresh, which asks the
 * video manager for the neighbours and shows, hides and numbers the two step buttons. The drawer
 * opens in a coroutine tied to the component's destroy token, because it waits for an access
 * lookup first.
 */
#include "src/media/video/controls/EpisodeSwitchOverlayButtons.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"
#include "src/media/IVideoScreen.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/screens/IScreenManager.h"
#include "src/series/IAllEpisodesReaderDrawerScreen.h"

namespace Orvane::Media {

namespace {

// Without a neighbour the label keeps its last text, since the button around it is hidden anyway.
// The active state is written when it differs, so repeated refreshes do not toggle the node.
void RefreshButton(Platform::Button* button, Localization::TextLocalizer* label, bool exists, int number)
{
    // The number stays with the label, so the label's own first localization and a language
    // change keep it.
    if (exists && label)
        label->Localize(std::vector<Localization::LocPair>{
            {std::string(EpisodeSwitchOverlayButtons::NumberSubstitution), std::to_string(number)}});
    if (button && button->GetNode().ActiveSelf() != exists)
        button->GetNode().SetActive(exists);
}

} // namespace

void EpisodeSwitchOverlayButtons::Inject(Platform::Container& container)
{
    Construct({container.Resolve<IScreenManager>(), container.Resolve<Commerce::IToonsAccessManager>(),
               container.Resolve<VideoScreenManager>(), container.Resolve<Reader::ToonReadingProgressService>()});
}

// Keeps plain addresses and takes no ownership, so the four services must outlive this component.
void EpisodeSwitchOverlayButtons::Construct(const Services& services)
{
    _screenManager = &services.screenManager;
    _toonsAccessManager = &services.toonsAccessManager;
    _videoScreenManager = &services.videoScreenManager;
    _readingProgressService = &services.readingProgressService;
}

void EpisodeSwitchOverlayButtons::Start()
{
    if (!_videoScreenManager)
        return;
    // Held until OnDestroy rather than OnDisable, so a video change that comes while the overlay
    // is disabled still updates the buttons.
    _videoChanged = _videoScreenManager->OnVideoHasChanged().Subscribe([this] { Refresh(); });
    // Fills the progress cache the drawer reads when it opens.
    if (_readingProgressService)
        _readingProgressService->GetReadingProgressAsync(_videoScreenManager->CurrentToonId()).Forget();
}

void EpisodeSwitchOverlayButtons::OnEnable()
{
    if (_parts.allEpisodesButton)
        _allClick = _parts.allEpisodesButton->onClick.Subscribe(
            [this] { ShowAllEpisodesAsync(this, DestroyCancellationToken()).Forget(); });
    if (_parts.previousEpisodeButton)
        _previousClick = _parts.previousEpisodeButton->onClick.Subscribe([this] { OnPreviousClick(); });
    if (_parts.nextEpisodeButton)
        _nextClick = _parts.nextEpisodeButton->onClick.Subscribe([this] { OnNextClick(); });
    // Start subscribes to later changes and does not refresh by itself, so the state for the
    // current video is set here on each enable.
    Refresh();
}

void EpisodeSwitchOverlayButtons::OnDisable()
{
    _allClick.Reset();
    _previousClick.Reset();
    _nextClick.Reset();
}

void EpisodeSwitchOverlayButtons::OnDestroy()
{
    _videoChanged.Reset();
    _drawerClosed.Reset();
}

// Does nothing until Construct has supplied the video manager. With the second of three episodes
// playing, previous becomes 1 and next becomes 3, and both buttons show.
void EpisodeSwitchOverlayButtons::Refresh()
{
    if (!_videoScreenManager)
        return;
    // The manager writes the neighbour's number through the argument. A result still at -1 counts
    // as no neighbour, even when the call returns true.
    int next = -1;
    const bool hasNext = _videoScreenManager->HasNextEpisode(next) && next != -1;
    RefreshButton(_parts.nextEpisodeButton, _parts.nextEpisodeButtonLabel, hasNext, next);
    int previous = -1;
    const bool hasPrevious = _videoScreenManager->HasPreviousEpisode(previous) && previous != -1;
    RefreshButton(_parts.previousEpisodeButton, _parts.previousEpisodeButtonLabel, hasPrevious, previous);
}

// Moves the screen and closes the overlay without touching the labels; those follow from the
// video-changed event.
void EpisodeSwitchOverlayButtons::OnNextClick()
{
    if (_parts.screen)
        _parts.screen->SelectNextElement();
    if (_parts.control)
        _parts.control->CloseOverlay();
}

void EpisodeSwitchOverlayButtons::OnPreviousClick()
{
    if (_parts.screen)
        _parts.screen->SelectPreviousElement();
    if (_parts.control)
        _parts.control->CloseOverlay();
}

Platform::Task<> EpisodeSwitchOverlayButtons::ShowAllEpisodesAsync(EpisodeSwitchOverlayButtons* self,
                                                                   Platform::CancellationToken token)
{
    try {
        if (self->_parts.control)
            self->_parts.control->CloseOverlayDropdown();
        // Held from the tap until the drawer reports its close, so a second tap during the lookup
        // cannot open another drawer.
        if (self->_parts.allEpisodesButton)
            self->_parts.allEpisodesButton->SetInteractable(false);
        VideoScreenManager& model = *self->_videoScreenManager;
        // Read before the wait, so the access lookup and the progress lookup use the same id.
        const int toonId = model.CurrentToonId();
        Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> lookup =
            self->_toonsAccessManager->GetToonAccess(toonId, true, token);
        std::shared_ptr<Protocol::ToonAccessData> access = co_await lookup;
        // The component may be destroyed during the wait, and self is a raw pointer, so the token
        // is checked before self is touched again.
        if (token.IsCancellationRequested())
            co_return;
        auto* drawer = dynamic_cast<Series::IAllEpisodesReaderDrawerScreen*>(
            self->_screenManager->CreateScreen(Series::IAllEpisodesReaderDrawerScreen::ShowScreenType));
        // The cast gives null both for a screen that was not created and for one of another type;
        // either way the throw leads to the log below.
        if (!drawer)
            throw std::runtime_error("the all-episodes drawer could not be created");
        // Passed by address as the fallback list and used when the lookup returns null, so it has
        // to live past Setup.
        const Reader::ToonReadingProgressService::EpisodeProgressList none;
        const auto* progress = self->_readingProgressService->GetEpisodeProgressDataItems(toonId, &none);
        drawer->Setup(model.CurrentToon(), progress ? *progress : none, access,
                      dynamic_cast<BaseScreen*>(self->_parts.screen));
        const auto& playlist = model.GetPlaylist();
        drawer->SetupEpisodeNumber(model.GetEpisodeNumber(), playlist ? static_cast<int>(playlist->size()) : 0);
        drawer->RequestRefreshReadingProgress();
        // Assigning replaces the subscription to an earlier drawer. OnDestroy resets it, so a
        // drawer that closes later does not call into a dead component.
        self->_drawerClosed = drawer->OnClose().Subscribe([self] {
            if (self->_parts.allEpisodesButton)
                self->_parts.allEpisodesButton->SetInteractable(true);
        });
    } catch (const Platform::OperationCanceledException&) {
    } catch (const std::exception& exception) {
        // Cancellation is caught separately above and leaves no log line; this one reports other
        // standard exceptions, so they do not escape the forgotten task.
        Logging::Vessik::LogError(std::string("Unexpected exception trying to show all episodes, exception = ") +
                                      exception.what(),
                                  LogChannel);
    }
}

} // namespace Orvane::Media
