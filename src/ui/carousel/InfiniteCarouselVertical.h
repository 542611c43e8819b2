#pragma once

#include <functional>
#include <string_view>

#include "src/ui/carousel/InfiniteCarouselBase.h"

namespace Orvane::UI {

// The vertical twin of InfiniteCarousel (the full-screen video feed): higher indexes sit above,
// a forward swipe (finger up) goes to the lower index, new drags are refused while the strip
// settles, and a swipe the owner vetoes ends at once and leaves the finger to the parent.
class InfiniteCarouselVertical : public InfiniteCarouselBase {
public:
    static constexpr std::string_view LogChannel = "InfiniteCarouselVertical";

    // Raised once when a settle arrives; true when the last swipe went forward.
    Platform::Event<bool> OnSwipePanelFinished;
    // Told whether the movement goes forward; false ends the drag. May be empty.
    std::function<bool(bool isForward)> CanSwipe;

    InfiniteCarouselVertical() : InfiniteCarouselBase(1) { }

    // The screen's height in the carousel's units when it is full-screen.
    float PanelHeight() const;
    void SetPanelHeight(float value);
    void SetIsFullScreenHeight(bool value);
    void SetVerticalSpacing(float value) { SetSpacing(value); }
    bool IsForwardSwipe() const { return _isForwardSwipe; }

    // Towards the lower index, as a forward swipe; nothing with fewer than 2 panels.
    void SelectNext();
    void SelectPrevious();

    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;
    void Update() override;
    void OnTransformParentChanged() override { ApplyPanelSize(); }

protected:
    float PanelSize() const override { return PanelHeight(); }
    bool AlwaysInfinite() const override { return _isFullScreenHeight; }

private:
    void Step(bool forward);

    float _panelHeight = 0.0f;
    bool _isFullScreenHeight = false;
    bool _isForwardSwipe = false;
    bool _canMoveInternal = false;
};

} // namespace Orvane::UI
