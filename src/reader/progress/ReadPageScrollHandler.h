#pragma once

#include <optional>
#include <string_view>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Rect.h"

namespace Orvane::Reader {

class IReadPageRequestController;
class IReadPageScroller;
class ReadingProgressEventDispatcher;
class ReadPageScreen;
class ReadPageScrollController;
class ReadPageViewModelProviderController;
class ToonResourceWrapper;

// Where the reader is: the episode, the content index of the deciding row and the progress.
struct ScrollReadingPosition {
    int episodeId = 0;
    int contentIndex = 0;
    float progress = 0.0f;
};

// Turns the list's scroll position into (episode, content index, progress), makes that episode
// the current one and dispatches the progress. A comic is read by its first visible row, a
// novel by its last.
class ReadPageScrollHandler : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ReadPageScrollHandler";

    // Template settings.
    void SetScreen(ReadPageScreen* screen) { _screen = screen; }
    void SetScrollController(ReadPageScrollController* controller) { _scrollController = controller; }

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override;

    // None when no row is visible or the episode has no items (its progress would divide by 0).
    static std::optional<ScrollReadingPosition>
    TryGetReadingPosition(const IReadPageScroller& scroller, const Platform::Rect& screen,
                          const ReadPageViewModelProviderController& rows,
                          const IReadPageRequestController& requestController, bool dispatchByFirstIndex);

private:
    void SetProgressDispatchingPolicy();
    void ProcessScroll();

    ReadPageScreen* _screen = nullptr;
    ReadPageScrollController* _scrollController = nullptr;
    ReadingProgressEventDispatcher* _readingProgressEventDispatcher = nullptr;
    IReadPageRequestController* _requestController = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    const ReadPageViewModelProviderController* _viewModelProviderController = nullptr;
    bool _dispatchByFirstIndex = true;
    Platform::Subscription _scrolled;
    Platform::Subscription _scrollInProgressChanged;
    Platform::Subscription _toonResourceUpdated;
};

} // namespace Orvane::Reader
