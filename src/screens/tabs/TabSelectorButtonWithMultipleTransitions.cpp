/*
 * Draws one look value over lists of elements, each with its own pair of end colours or end
 * alphas, skipping null targets.
 */
#include "src/screens/tabs/TabSelectorButtonWithMultipleTransitions.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace Orvane {

void TabSelectorButtonWithMultipleTransitions::ApplyStateValue(float stateValue)
{
    // Holds values outside the range at an end look, so -1 draws as off.
    const float t = std::clamp(stateValue, 0.0f, 1.0f);
    if (_colorChangingElements) {
        for (const ColorChangingElements& element : *_colorChangingElements) {
            const Platform::Color color = Platform::Color::Lerp(element.colorOff, element.colorOn, t);
            for (Platform::Graphic* graphic : element.graphics)
                if (graphic != nullptr)
                    graphic->SetColor(color);
        }
    }
    // Runs after the colours because SetColor writes alpha too: a graphic in both lists keeps the
    // alpha set here.
    if (_alphaChangingElements) {
        for (const AlphaChangingElements& element : *_alphaChangingElements) {
            // From 0.2 off to 0.8 on, a quarter of the way gives 0.35.
            const float alpha = element.alphaOff + t * (element.alphaOn - element.alphaOff);
            for (Platform::CanvasGroup* group : element.canvasGroups)
                if (group != nullptr)
                    group->SetAlpha(alpha);
            for (Platform::Graphic* graphic : element.graphics)
                if (graphic != nullptr)
                    graphic->SetAlpha(alpha);
        }
    }
}

} // namespace Orvane
