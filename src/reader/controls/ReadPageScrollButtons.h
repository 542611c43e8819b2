/*
 * Holds the links between a list, its two jump buttons and the reader's bars. The setters fill
 * plain pointers, Start turns them into subscriptions, and UpdateButtons reads some of them again
 * on each scroll or data event. The parts have to be set before Start, which decides once what to
 * subscribe to.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
class RecyclingScroller;
} // namespace Platform
namespace Orvane::UI {
class CanvasVisibilityController;
}

namespace Orvane::Reader {

class ReadPageScrollController;
class ReadPageUiVisibilityController;

// The jump-to-top and jump-to-bottom pair, shown while the bars are hidden; each button hides
// near its own end of the list.
class ReadPageScrollButtons : public Platform::Component {
public:
    // Template settings: the screen's list and its data-updated event, the jumps, the bars.
    void SetScreenParts(Platform::RecyclingScroller* scroller, Platform::Event<>* scrollerDataUpdated,
                        ReadPageScrollController* scrollController,
                        ReadPageUiVisibilityController* overlayVisibilityController)
    {
        _scroller = scroller;
        _scrollerDataUpdated = scrollerDataUpdated;
        _scrollController = scrollController;
        _overlayVisibilityController = overlayVisibilityController;
    }
    // The pair controller follows the bars, while top and bottom follow the scroll position, so
    // the two conditions are kept apart.
    void SetButtons(UI::CanvasVisibilityController* pair, UI::CanvasVisibilityController* top,
                    UI::CanvasVisibilityController* bottom, Platform::Button* scrollToTopButton,
                    Platform::Button* scrollToBottomButton)
    {
        _canvasVisibilityController = pair;
        _topButtonVisibilityController = top;
        _bottomButtonVisibilityController = bottom;
        _scrollToTopButton = scrollToTopButton;
        _scrollToBottomButton = scrollToBottomButton;
    }
    // A fraction of the scroll range, used at both ends. Above 0.5 it would leave a middle zone
    // with neither button: at 0.6 the top one needs more than 0.6 and the bottom one less than
    // 0.4.
    void SetThreshold(float threshold) { _threshold = threshold; }

    void Start() override;
    void OnDestroy() override;

private:
    void UpdateButtons(bool immediately);

    // Not owned: nothing here deletes these pointers, and a null one just switches off the
    // behaviour that needs it.
    Platform::RecyclingScroller* _scroller = nullptr;
    Platform::Event<>* _scrollerDataUpdated = nullptr;
    ReadPageScrollController* _scrollController = nullptr;
    ReadPageUiVisibilityController* _overlayVisibilityController = nullptr;
    UI::CanvasVisibilityController* _canvasVisibilityController = nullptr;
    UI::CanvasVisibilityController* _topButtonVisibilityController = nullptr;
    UI::CanvasVisibilityController* _bottomButtonVisibilityController = nullptr;
    Platform::Button* _scrollToTopButton = nullptr;
    Platform::Button* _scrollToBottomButton = nullptr;
    float _threshold = 0.005f;

    Platform::Subscription _visibilityChangeStarted;
    Platform::Subscription _topClicked;
    Platform::Subscription _bottomClicked;
    Platform::Subscription _scrolled;
    Platform::Subscription _dataUpdated;
};

} // namespace Orvane::Reader
