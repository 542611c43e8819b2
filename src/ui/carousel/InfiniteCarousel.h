#pragma once

#include <string_view>

#include "src/ui/carousel/InfiniteCarouselBase.h"

namespace Orvane::UI {

// A horizontal strip of panels that wraps around when there are enough of them and snaps to
// one panel after a swipe. Higher indexes sit to the right.
class InfiniteCarousel : public InfiniteCarouselBase {
public:
    static constexpr std::string_view LogChannel = "InfiniteCarousel";

    InfiniteCarousel() : InfiniteCarouselBase(0) { }

    float PanelWidth() const { return _panelWidth; }
    // A different width goes to every panel at once.
    void SetPanelWidth(float value);
    void SetHorizontalSpacing(float value) { SetSpacing(value); }
    // Drags that start more vertical than horizontal go to the parent.
    void SetIgnoreVerticalDrag(bool value) { _ignoreVerticalDrag = value; }

    // Destroys every panel.
    void RemoveAll();
    // The next panel comes in from the right; nothing with fewer than 2 panels.
    void SelectNext();
    void SelectPrevious();
    // Unless dragging, jumps to the target at once.
    void CompleteAnimationInstantly();

    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;
    void Update() override;

protected:
    float PanelSize() const override { return _panelWidth; }

private:
    float _panelWidth = 0.0f;
    bool _ignoreVerticalDrag = true;
};

} // namespace Orvane::UI
