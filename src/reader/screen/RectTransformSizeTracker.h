#pragma once

#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"

namespace Platform {
class RectTransform;
}

namespace Orvane::Reader {

// Tells once per frame when its rectangle changed size since the last report.
class RectTransformSizeTracker : public Platform::Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    Platform::Event<>& OnRectTransformSizeChanged() { return _onRectTransformSizeChanged; }

private:
    Platform::RectTransform* _rectTransform = nullptr;
    Platform::Vector2 _previousSize;
    Platform::Event<> _onRectTransformSizeChanged;
};

} // namespace Orvane::Reader
