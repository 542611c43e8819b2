/*
 * Switches between three kinds of content at the end of an episode and reacts to clicks on the two
 * cards. Each Setup method hides the other two parts, shows its own and records the kind. An
 * episode click either moves the video screen on or opens an unlock popup, whose closing starts an
 * asynchronous access refresh. A toon click opens that toon's page. Clicks are heard only between
 * OnEnable and OnDisable, and episode access reads as denied until both Construct and Init have
 * run.
 */
#include "src/media/video/controls/VideoScreenNextContentView.h"

#include <exception>
#include <string>

#include "platform/di/Container.h"
#include "platform/runtime/Cancellation.h"
#include "platform/scene/Node.h"
#include "src/backend/records/EpisodeProgressData.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/home/YouMayAlsoLike.h"
#include "src/media/IVideoScreen.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/series/cards/ItemCardEpisodeBase.h"
#include "src/series/cards/ItemCardToon.h"
#include "src/series/page/ComicPageScreensManager.h"

namespace Orvane::Media {

namespace {

// A null component is ignored, so callers need not check optional parts. SetActive is called only
// when the node's own flag would change.
void SetComponentActive(Platform::Component* component, bool active)
{
    if (component && component->GetNode().ActiveSelf() != active)
        component->GetNode().SetActive(active);
}

bool IsComponentActive(const Platform::Component* component)
{
    return component && component->GetNode().ActiveSelf();
}

} // namespace

void VideoScreenNextContentView::Inject(Platform::Container& container)
{
    Construct(container.TryResolve<Series::ComicPageScreensManager>(), container.Resolve<VideoScreenManager>());
}

void VideoScreenNextContentView::Init(IVideoScreen& videoScreen, VideoPlayerControl& control)
{
    _videoScreen = &videoScreen;
    _control = &control;
    HideAll();
}

void VideoScreenNextContentView::OnEnable()
{
    if (_cardNextEpisode)
        _episodeClick =
            _cardNextEpisode->OnClick().Subscribe([this](Series::ItemCardEpisodeBase&) { OnEpisodeCardClick(); });
    if (_cardNextToon)
        _toonClick = _cardNextToon->OnClick().Subscribe([this](Series::ItemCardToon&) { OnToonCardClick(); });
}

void VideoScreenNextContentView::OnDisable()
{
    _episodeClick.Reset();
    _toonClick.Reset();
}

// Asks about the element after the current one: at playlist index 4 it checks access to 5. A
// missing manager or screen gives false, which callers treat as locked.
bool VideoScreenNextContentView::MayOpenNext() const
{
    return _videoScreenManager && _videoScreen &&
           _videoScreenManager->HasEpisodeAccess(_videoScreen->PlaylistIndex() + 1);
}

void VideoScreenNextContentView::SetupEpisode(std::shared_ptr<Protocol::EpisodeResource> episode,
                                              std::shared_ptr<Protocol::EpisodeProgressData> progress)
{
    SetComponentActive(_cardNextToon, false);
    SetComponentActive(_youMayAlsoLike, false);
    SetComponentActive(_cardNextEpisode, true);
    if (_cardNextEpisode) {
        _cardNextEpisode->SetDataOrNull(std::move(episode));
        // Without access the card is put in the Closed state with a default date and zero
        // progress, and the progress passed in is not used.
        if (MayOpenNext())
            _cardNextEpisode->SetupReadingProgressOrNull(progress.get(), std::nullopt);
        else
            _cardNextEpisode->SetState(Series::ItemCardEpisodeComicState::Closed, DateTime{}, 0.0f);
    }
    _lastContentTypeShown = ContentType::NextEpisode;
}

void VideoScreenNextContentView::SetupToon(std::shared_ptr<Protocol::ToonResource> toon)
{
    SetComponentActive(_cardNextEpisode, false);
    SetComponentActive(_youMayAlsoLike, false);
    SetComponentActive(_cardNextToon, true);
    if (_cardNextToon)
        _cardNextToon->SetDataOrNull(std::move(toon));
    _lastContentTypeShown = ContentType::NextToon;
}

void VideoScreenNextContentView::SetupYMAL(int excludedToonId, std::function<void()> onEmpty)
{
    SetComponentActive(_cardNextEpisode, false);
    SetComponentActive(_cardNextToon, false);
    SetComponentActive(_youMayAlsoLike, true);
    _lastContentTypeShown = ContentType::YMAL;
    _onEmpty = std::move(onEmpty);
    if (!_youMayAlsoLike)
        return;
    // Runs when there is nothing to list. The list is hidden before the action runs, so
    // IsContentShown no longer counts it when the action decides what to do next.
    auto handleEmpty = [this] {
        _emptyList.Reset();
        SetComponentActive(_youMayAlsoLike, false);
        // The action runs from a copy because it may call SetupYMAL again, which would replace
        // _onEmpty while it was still executing.
        if (std::function<void()> action = _onEmpty)
            action();
    };
    // The first call sets the list's content type and waits for OnResponseNull. Later calls start
    // no new setup and judge the toons the list already holds, where null and empty both count as
    // nothing to show.
    if (!_wasYmalSetuped) {
        _wasYmalSetuped = true;
        _youMayAlsoLike->SetContentType(Protocol::ToonTypeSingle::Show, excludedToonId);
        _emptyList = _youMayAlsoLike->OnResponseNull.Subscribe(handleEmpty);
        return;
    }
    const auto& toons = _youMayAlsoLike->ToonResources();
    if (!toons || toons->empty())
        handleEmpty();
}

void VideoScreenNextContentView::HideAll()
{
    SetComponentActive(_cardNextEpisode, false);
    SetComponentActive(_cardNextToon, false);
    SetComponentActive(_youMayAlsoLike, false);
}

// Does no access check of its own, so the caller must have asked MayOpenNext first, as
// OnEpisodeCardClick does.
void VideoScreenNextContentView::ShowNextEpisode()
{
    SetComponentActive(_cardNextEpisode, false);
    if (_videoScreen)
        _videoScreen->SelectNextElement();
    if (_control)
        _control->CloseOverlay();
}

bool VideoScreenNextContentView::IsContentShown() const
{
    return IsComponentActive(_cardNextEpisode) || IsComponentActive(_cardNextToon) ||
           IsComponentActive(_youMayAlsoLike);
}

void VideoScreenNextContentView::OnEpisodeCardClick()
{
    if (MayOpenNext()) {
        ShowNextEpisode();
        return;
    }
    // MayOpenNext is also false when a dependency is missing, so this separates that case from a
    // locked episode before the pointers are used.
    if (!_videoScreenManager || !_videoScreen)
        return;
    _videoScreenManager->ShowUnlockPopup(_videoScreen->PlaylistIndex() + 1, [this] { OnUnlockPopupClosed(); });
}

void VideoScreenNextContentView::OnUnlockPopupClosed()
{
    // Nobody awaits this task, so RefreshAfterUnlock has to catch and log a failed update itself.
    // The token tells it whether the component still exists when it resumes.
    RefreshAfterUnlock(this, DestroyCancellationToken()).Forget();
}

// The component may be destroyed while the update is awaited. For that reason this is static,
// takes the component as a plain pointer and must test the token before touching it after the
// await.
Platform::Task<> VideoScreenNextContentView::RefreshAfterUnlock(VideoScreenNextContentView* self,
                                                                Platform::CancellationToken lifetime)
{
    try {
        Platform::Task<> updating = self->_videoScreenManager->ForceUpdateToonAccess();
        co_await updating;
    } catch (const std::exception& exception) {
        // A failure that arrives after destruction is dropped silently; otherwise it is logged and
        // the card stays as it was.
        if (!lifetime.IsCancellationRequested())
            Logging::Vessik::LogError(std::string("Unable to refresh the access after the unlock popup, exception = ") +
                                          exception.what(),
                                      LogChannel);
        co_return;
    }
    // The token comes first so that short-circuiting keeps self untouched once the component is
    // gone. Access is asked again because closing the popup does not prove that anything was
    // unlocked.
    if (lifetime.IsCancellationRequested() || !self->_videoScreen || !self->MayOpenNext())
        co_return;
    SetComponentActive(self->_cardNextEpisode, false);
    if (self->_control)
        self->_control->CloseOverlay();
}

void VideoScreenNextContentView::OnToonCardClick()
{
    if (_comicPageScreensManager && _cardNextToon)
        _comicPageScreensManager->Open(_cardNextToon->ToonResource());
}

} // namespace Orvane::Media
