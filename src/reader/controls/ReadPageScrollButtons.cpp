/*
 * Connects the jump buttons to the list and to the bars' visibility. Start subscribes to whichever
 * parts are set; the bars' changes drive the pair as a whole, while scroll and data events go
 * through UpdateButtons, which shows or hides each button by position. The subscriptions last
 * until OnDestroy.
 */
#include "src/reader/controls/ReadPageScrollButtons.h"

#include "platform/ui/Button.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/ScrollRect.h"
#include "src/reader/controls/ReadPageUiVisibilityController.h"
#include "src/reader/screen/ReadPageScrollController.h"
#include "src/ui/widgets/CanvasVisibilityController.h"

namespace Orvane::Reader {

void ReadPageScrollButtons::Start()
{
    if (_overlayVisibilityController && _canvasVisibilityController) {
        _visibilityChangeStarted = _overlayVisibilityController->OnUiVisibilityChangeStarted().Subscribe(
            [this](bool visible) { _canvasVisibilityController->SetVisibility(!visible, false); });
        // The bars are hidden here, so the pair starts hidden and first shows when the bars hide again.
        _canvasVisibilityController->SetVisibility(_overlayVisibilityController->IsUiVisible(), true);
    }
    if (_scrollToTopButton && _scrollController)
        _topClicked = _scrollToTopButton->onClick.Subscribe([this] { _scrollController->ScrollToTop(); });
    if (_scrollToBottomButton && _scrollController)
        _bottomClicked = _scrollToBottomButton->onClick.Subscribe([this] { _scrollController->ScrollToBottom(); });
    if (_scroller)
        _scrolled =
            _scroller->GetScrollRect().onValueChanged.Subscribe([this](Platform::Vector2) { UpdateButtons(false); });
    if (_scrollerDataUpdated)
        _dataUpdated = _scrollerDataUpdated->Subscribe([this] { UpdateButtons(true); });
}

void ReadPageScrollButtons::OnDestroy()
{
    // The callbacks capture this, so they have to be dropped before the component goes away.
    _visibilityChangeStarted.Reset();
    _topClicked.Reset();
    _bottomClicked.Reset();
    _scrolled.Reset();
    _dataUpdated.Reset();
}

void ReadPageScrollButtons::UpdateButtons(bool immediately)
{
    if (!_scroller)
        return;
    // The position runs from 0 at the top to 1 at the bottom. With the default threshold of 0.005,
    // position 0 shows only the bottom button, 0.5 shows both, and 0.998 shows only the top one,
    // since 0.998 is not below 0.995.
    const float position = _scroller->NormalizedScrollPosition();
    if (_topButtonVisibilityController)
        _topButtonVisibilityController->SetVisibility(position > _threshold, immediately);
    if (_bottomButtonVisibilityController)
        _bottomButtonVisibilityController->SetVisibility(position < 1.0f - _threshold, immediately);
}

} // namespace Orvane::Reader
