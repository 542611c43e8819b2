/*
 * Gives lists of canvas groups and graphics their on or off alpha and colour, once at the start
 * and again at each change of the toggle.
 */
#include "src/ui/buttons/AdditionalToggleGraphicsTransitions.h"

#include "platform/scene/Node.h"

namespace Orvane::UI {

void AdditionalToggleGraphicsTransitions::Start()
{
    if (_toggle == nullptr)
        _toggle = GetComponent<Platform::Toggle>();
    if (_toggle == nullptr)
        return;
    _valueChanged = _toggle->onValueChanged.Subscribe([this](bool isOn) { OnValueChanged(isOn); });
    // Applies the value the toggle already has, so the graphics match it before the first change.
    OnValueChanged(_toggle->IsOn());
}

void AdditionalToggleGraphicsTransitions::OnValueChanged(bool isOn)
{
    // The references are weak: a group or graphic that is gone is skipped.
    for (const AlphaTransitions& transition : _alphaTransitions)
        for (const auto& ref : transition.canvasGroups)
            if (Platform::CanvasGroup* group = ref.Get())
                group->SetAlpha(isOn ? transition.alphaOn : transition.alphaOff);
    for (const ColorTransitions& transition : _colorTransitions)
        for (const auto& ref : transition.graphics)
            if (Platform::Graphic* graphic = ref.Get())
                graphic->SetColor(isOn ? transition.colorOn : transition.colorOff);
}

} // namespace Orvane::UI
