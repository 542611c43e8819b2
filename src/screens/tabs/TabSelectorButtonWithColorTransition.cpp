/*
 * Draws a look value by giving the listed graphics one blended colour while the two icons fade in
 * opposite directions.
 */
#include "src/screens/tabs/TabSelectorButtonWithColorTransition.h"

#include "platform/ui/Image.h"

namespace Orvane {

void TabSelectorButtonWithColorTransition::ApplyStateValue(float stateValue)
{
    const Platform::Color color = Platform::Color::Lerp(_colorOff, _colorOn, stateValue);
    for (Platform::Graphic* graphic : _colorChangingElements)
        if (graphic != nullptr)
            graphic->SetColor(color);
    // The colour's own alpha is the ceiling: 0.8 at half way gives 0.4.
    if (_iconOn != nullptr)
        _iconOn->SetColor(_colorOn.WithAlpha(_colorOn.a * stateValue));
    if (_iconOff != nullptr)
        _iconOff->SetColor(_colorOff.WithAlpha(_colorOff.a * (1.0f - stateValue)));
}

} // namespace Orvane
