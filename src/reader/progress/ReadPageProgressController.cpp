/*
 * Feeds a ReadPageProgressReporter with what happens in the reader: frame time, reading positions,
 * episode changes, reloads and the screen closing. Start builds the reporter and only then
 * subscribes, so the event handlers can use it without a null check. Positions are handed over as
 * they come, while the other events ask the reporter to send.
 */
#include "src/reader/progress/ReadPageProgressController.h"

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "src/backend/client/IGameClient.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/ITimeManager.h"
#include "src/engagement/IEpisodeCompletedAttribution.h"
#include "src/engagement/IProgressUpdateAnalytics.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScrollController.h"

namespace Orvane::Reader {

void ReadPageProgressController::Inject(Platform::Container& container)
{
    // Kept because Start resolves further services from it, so the container must still exist
    // then.
    _container = &container;
    _toonResourceWrapper = container.TryResolve<ToonResourceWrapper>();
    _readingProgressEventDispatcher = container.TryResolve<ReadingProgressEventDispatcher>();
}

void ReadPageProgressController::Start()
{
    if (!_container)
        return;
    auto* timeManager = _container->TryResolve<ITimeManager>();
    auto* client = _container->TryResolve<Protocol::IGameClient>();
    auto* progressService = _container->TryResolve<ToonReadingProgressService>();
    // These five are required. Without one of them no reporter is created, no event is subscribed
    // and reading goes unreported.
    if (!timeManager || !client || !progressService || !_toonResourceWrapper || !_readingProgressEventDispatcher) {
        Logging::Vessik::LogError("Unable to report reading progress: the reader's scope lacks a service", LogChannel);
        return;
    }
    // The two analytics services are passed as pointers and may be null; they are not part of the
    // check above.
    _reporter = std::make_shared<ReadPageProgressReporter>(
        *timeManager, *client, _container->TryResolve<Analytics::IProgressUpdateAnalytics>(),
        _container->TryResolve<Analytics::IEpisodeCompletedAttribution>(), *progressService, _settings);
    _reporter->SetLoadedToon(_toonResourceWrapper->GetToonResource());
    if (_screen)
        _closed = _screen->OnClose().Subscribe([this] { _reporter->SendProgress(); });
    _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { OnToonResourceUpdated(); });
    // The episode change comes before the new episode's first dispatch, so this sends the left
    // episode's last position.
    _currentEpisodeChanged =
        _toonResourceWrapper->OnCurrentEpisodeChanged().Subscribe([this] { _reporter->SendProgress(); });
    _progressChanged = _readingProgressEventDispatcher->OnReadingProgressChanged().Subscribe(
        [this](const std::shared_ptr<Protocol::EpisodeResource>& episode, int position, float progress) {
            // Positions passed during an animated jump were not read by the user, so the reporter
            // is told about the jump. Without a scroll controller nothing counts as a jump.
            const bool jumping = _scrollController && _scrollController->ScrollInProgress();
            _reporter->OnReadingProgressChanged({episode, position, progress}, jumping);
        });
}

void ReadPageProgressController::Update()
{
    // The reporter is missing before Start and after a Start that lacked a service.
    if (_reporter)
        _reporter->AddReadingTime(static_cast<float>(Platform::Loop::Current()->DeltaTime()));
}

void ReadPageProgressController::OnToonResourceUpdated()
{
    // The previous load's pending position goes with the new load's reading time of 0.
    _reporter->SetLoadedToon(_toonResourceWrapper->GetToonResource());
    _reporter->SendProgress();
}

void ReadPageProgressController::OnDestroy()
{
    // The handlers capture this component, so they are dropped before it goes away. Nothing is
    // sent here; the last send on leaving comes from the screen's close event.
    _closed.Reset();
    _toonResourceUpdated.Reset();
    _currentEpisodeChanged.Reset();
    _progressChanged.Reset();
}

} // namespace Orvane::Reader
