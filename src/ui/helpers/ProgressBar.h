#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"

namespace Orvane::UI {

// A bar whose width is its container's width times a value in 0..1.
class ProgressBar : public Platform::Component {
public:
    void SetRects(Platform::RectTransform* container, Platform::RectTransform* bar)
    {
        _container = container;
        _bar = bar;
    }
    float Value() const { return _value; }
    void SetValue(float value);

    void OnRectTransformDimensionsChange() override { UpdateBar(); }

private:
    void UpdateBar();

    Platform::RectTransform* _container = nullptr;
    Platform::RectTransform* _bar = nullptr;
    float _value = 0.0f;
};

} // namespace Orvane::UI
