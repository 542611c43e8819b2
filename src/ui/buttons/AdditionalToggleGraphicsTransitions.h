#pragma once

#include "platform/render/Color.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"

#include <vector>

namespace Orvane::UI {

// Switches extra graphics of any toggle between an on and an off colour or alpha.
class AdditionalToggleGraphicsTransitions : public Platform::Component {
public:
    struct AlphaTransitions {
        float alphaOn = 1.0f;
        float alphaOff = 0.0f;
        std::vector<Platform::WeakRef<Platform::CanvasGroup>> canvasGroups;
    };
    struct ColorTransitions {
        Platform::Color colorOn = Platform::Color::White();
        Platform::Color colorOff = Platform::Color::White();
        std::vector<Platform::WeakRef<Platform::Graphic>> graphics;
    };

    // The toggle on the same node unless another is set.
    void SetToggle(Platform::Toggle* toggle) { _toggle = toggle; }
    std::vector<AlphaTransitions>& Alphas() { return _alphaTransitions; }
    std::vector<ColorTransitions>& Colors() { return _colorTransitions; }

    void Start() override;

private:
    void OnValueChanged(bool isOn);

    Platform::Toggle* _toggle = nullptr;
    std::vector<AlphaTransitions> _alphaTransitions;
    std::vector<ColorTransitions> _colorTransitions;
    Platform::Subscription _valueChanged;
};

} // namespace Orvane::UI
