/*
 * Turns scroll events into reading positions. Start subscribes to the list, to the end of animated
 * jumps and to title updates; the first two run ProcessScroll, the last picks the row rule again.
 * ProcessScroll finds the deciding row, maps it to an episode and content index, makes that
 * episode current and passes the progress to the dispatcher.
 */
#include "src/reader/progress/ReadPageScrollHandler.h"

#include "platform/di/Container.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReadPageScrollerExtensions.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/screen/ReadPageRecyclingScroller.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScrollController.h"

namespace Orvane::Reader {

// A service the container can't supply leaves its pointer null, and ProcessScroll then does
// nothing.
void ReadPageScrollHandler::Inject(Platform::Container& container)
{
    _readingProgressEventDispatcher = container.TryResolve<ReadingProgressEventDispatcher>();
    _requestController = container.TryResolve<IReadPageRequestController>();
    _toonResourceWrapper = container.TryResolve<ToonResourceWrapper>();
    _viewModelProviderController = container.TryResolve<ReadPageViewModelProviderController>();
}

void ReadPageScrollHandler::Start()
{
    if (_screen && _screen->Scroller())
        _scrolled = _screen->Scroller()->scrollerScrolled.Subscribe(
            [this](Platform::RecyclingScroller&, Platform::Vector2, float) { ProcessScroll(); });
    if (_scrollController)
        _scrollInProgressChanged = _scrollController->OnScrollInProgressFlagChanged().Subscribe([this](bool running) {
            // The position where the jump ended.
            if (!running)
                ProcessScroll();
        });
    if (_toonResourceWrapper)
        _toonResourceUpdated =
            _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { SetProgressDispatchingPolicy(); });
    // Also run once by hand, because the title may have been loaded before the subscription above
    // existed.
    SetProgressDispatchingPolicy();
}

// The callbacks capture a plain this, so they must be gone before the component is.
void ReadPageScrollHandler::OnDestroy()
{
    _scrolled.Reset();
    _scrollInProgressChanged.Reset();
    _toonResourceUpdated.Reset();
}

void ReadPageScrollHandler::SetProgressDispatchingPolicy()
{
    const auto* toon = _toonResourceWrapper ? _toonResourceWrapper->GetToonResource().get() : nullptr;
    // Without a title the comic rule applies; each type other than "comic" is read by its last
    // visible row.
    _dispatchByFirstIndex = toon == nullptr || toon->type == "comic";
}

// Progress counts the deciding row as read: of 40 items, index 0 gives 1/40 = 0.025 and index 39
// gives 1. It uses nothing but its arguments, so it works without a scene.
std::optional<ScrollReadingPosition> ReadPageScrollHandler::TryGetReadingPosition(
    const IReadPageScroller& scroller, const Platform::Rect& screen, const ReadPageViewModelProviderController& rows,
    const IReadPageRequestController& requestController, bool dispatchByFirstIndex)
{
    int dataIndex = -1;
    const bool visible = dispatchByFirstIndex
                             ? ReadPageScrollerExtensions::TryGetFirstVisibleDataIndex(scroller, screen, dataIndex)
                             : ReadPageScrollerExtensions::TryGetLastVisibleDataIndex(scroller, screen, dataIndex);
    if (!visible)
        return std::nullopt;
    const auto [episodeId, contentIndex] = rows.GetContentIndex(dataIndex);
    const int itemsCount = requestController.GetItemsCount(episodeId);
    if (itemsCount <= 0)
        return std::nullopt;
    return ScrollReadingPosition{episodeId, contentIndex,
                                 static_cast<float>(contentIndex + 1) / static_cast<float>(itemsCount)};
}

void ReadPageScrollHandler::ProcessScroll()
{
    if (!_screen || !_screen->Scroller() || !_screen->RectTransform() || !_requestController || !_toonResourceWrapper ||
        !_viewModelProviderController || !_readingProgressEventDispatcher)
        return;
    // Rows that pass by during a jump are not reading positions; the flag's callback in Start
    // processes the place where the jump ends.
    if (!_requestController->IsReady() || (_scrollController && _scrollController->ScrollInProgress()))
        return;
    const ReadPageRecyclingScroller scroller(*_screen->Scroller());
    const std::optional<ScrollReadingPosition> position =
        TryGetReadingPosition(scroller, _screen->RectTransform()->GetWorldRect(), *_viewModelProviderController,
                              *_requestController, _dispatchByFirstIndex);
    if (!position)
        return;
    // Must precede the dispatch, which reads the current episode back from the wrapper; otherwise
    // the new row's progress would be reported for the episode just left.
    _toonResourceWrapper->SetCurrentEpisode(position->episodeId);
    _readingProgressEventDispatcher->DispatchReadingProgress(_toonResourceWrapper->CurrentEpisodeResource(),
                                                             position->contentIndex, position->progress);
}

} // namespace Orvane::Reader
