#pragma once
#include "platform/ui/ScrollRect.h"
#include "src/ui/ScrollNativeSettings.h"

namespace Orvane::UI {

// A scroll view with the phone's feel: native deceleration, elasticity and wheel
// sensitivity, the release velocity taken from the drag's last frame, and fast flicks boosted.
class OvScrollRect : public Platform::ScrollRect {
public:
    ScrollNativeSettings& NativeSettings() { return _scrollNativeSettings; }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void Rebuild(Platform::CanvasUpdate stage) override;
    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;

protected:
    void MarkDragging(bool value) { _isBeingDrag = value; }

private:
    ScrollNativeSettings _scrollNativeSettings;
    bool _isBeingDrag = false;
    Platform::Vector2 _prevPosition;
};

} // namespace Orvane::UI
