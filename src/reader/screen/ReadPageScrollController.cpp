/*
 * Moves the reader's list to a row by animation, one run at a time. The public calls turn their
 * goal into a data index, asking the view model provider for the row count or for an episode's
 * first slice, and ScrollToIndex works out the time and the end position and starts the tween. A
 * shared flag, raised before the tween and lowered by its completion, turns away requests made in
 * between.
 */
#include "src/reader/screen/ReadPageScrollController.h"

#include <algorithm>
#include <string>

#include "platform/di/Container.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/core/logging/Vessik.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/screen/ReadPageScreen.h"

namespace Orvane::Reader {

void ReadPageScrollController::Inject(Platform::Container& container)
{
    _viewModelProviderController = container.TryResolve<ReadPageViewModelProviderController>();
}

void ReadPageScrollController::OnDestroy()
{
    // The tween's callbacks hold this object and the scroller by address, so they must not run
    // once the component is gone.
    _tween.Kill();
}

void ReadPageScrollController::ScrollToTop()
{
    ScrollToIndex(0);
}

void ReadPageScrollController::ScrollToBottom()
{
    // An empty list gives 0 - 1 = -1, which ScrollToIndex ignores.
    if (_viewModelProviderController)
        ScrollToIndex(static_cast<int>(_viewModelProviderController->ViewModels().size()) - 1);
}

void ReadPageScrollController::ScrollToEpisodeStart(int episodeId)
{
    if (_scrollInProgress || !_viewModelProviderController)
        return;
    const int dataIndex = _viewModelProviderController->GetDataIndex(episodeId, 0);
    if (dataIndex < 0) {
        Vessik::LogError("Unable to scroll to episode start, first slice not found, episodeId = " +
                             std::to_string(episodeId),
                         LogChannel);
        return;
    }
    ScrollToIndex(dataIndex);
}

void ReadPageScrollController::ScrollToIndex(int dataIndex)
{
    if (_scrollInProgress || !_screen || !_screen->Scroller() || dataIndex < 0)
        return;
    Platform::RecyclingScroller& scroller = *_screen->Scroller();
    // The way to go: from the top for the top row, from the bottom for any other.
    const float normalized = scroller.NormalizedScrollPosition();
    const float distance = dataIndex == 0 ? normalized : 1.0f - normalized;
    // With the default 0.5 and 1.3 seconds, a jump to the top from the middle (0.5) takes 0.5 +
    // 0.5 * 0.8 = 0.9 seconds; the clamp keeps the time within the two limits when the list is
    // past an end.
    const float duration = _minScrollDurationSeconds +
                           std::clamp(distance, 0.0f, 1.0f) * (_maxScrollDurationSeconds - _minScrollDurationSeconds);
    SetScrollInProgress(true);
    const float from = scroller.ScrollPosition();
    // The row's top at the viewport's top, as the list places it (spacing counted), held
    // inside what the list can scroll.
    const float to = std::clamp(scroller.GetScrollPositionForDataIndex(dataIndex), 0.0f, scroller.ScrollSize());
    _tween = Platform::Tweens::Virtual(from, to, duration,
                                       [&scroller](float position) { scroller.SetScrollPosition(position); })
                 .SetEase(Platform::Ease::InOutQuart)
                 .OnComplete([this] { SetScrollInProgress(false); });
}

void ReadPageScrollController::SetScrollInProgress(bool value)
{
    if (_scrollInProgress == value)
        return;
    _scrollInProgress = value;
    _onScrollInProgressFlagChanged.Invoke(value);
}

} // namespace Orvane::Reader
