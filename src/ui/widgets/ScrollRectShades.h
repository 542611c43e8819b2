#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Vector2.h"
#include "platform/ui/CanvasGroup.h"

namespace Orvane::UI {

// What the shades need of a vertical scroll view.
class IVerticalScrollView {
public:
    virtual ~IVerticalScrollView() = default;
    // Raised with the normalized position whenever the content moves.
    virtual Platform::Event<Platform::Vector2>& OnValueChanged() = 0;
    // 1 at the top, 0 at the bottom.
    virtual float VerticalNormalizedPosition() const = 0;
    virtual float ViewportHeight() const = 0;
    virtual float ContentHeight() const = 0;
};

// Shades at the top and bottom of a scroll view, shown once the content is scrolled away from
// that end by the threshold and invisible at the end itself.
class ScrollRectShades : public Platform::Component {
public:
    void SetScrollRect(IVerticalScrollView* scrollRect) { _scrollRect = scrollRect; }
    void SetShades(Platform::CanvasGroup* top, Platform::CanvasGroup* bottom)
    {
        _topShade = top;
        _bottomShade = bottom;
    }
    void SetVisibilityThreshold(float threshold) { _visibilityThreshold = threshold; }

    void Start() override;
    void OnDestroy() override;

    // The shades' alphas at a normalized position y for a threshold t.
    static float TopAlpha(float y, float threshold);
    static float BottomAlpha(float y, float threshold);

private:
    void OnValueChanged(float y);
    Platform::Routine ApplyAfterLayout();

    IVerticalScrollView* _scrollRect = nullptr;
    Platform::CanvasGroup* _topShade = nullptr;
    Platform::CanvasGroup* _bottomShade = nullptr;
    float _visibilityThreshold = 0.04f;
    Platform::Subscription _valueChanged;
};

} // namespace Orvane::UI
