/*
 * Lets one tab button drive several groups of graphics, each group with its own on and off values.
 * The base class supplies the moving look value, and ApplyStateValue spreads it over both lists.
 */
#pragma once

#include "platform/render/Color.h"
#include "src/screens/tabs/TabSelectorButton.h"

#include <optional>
#include <vector>

namespace Platform {
class CanvasGroup;
class Graphic;
}

namespace Orvane {

// A tab button with any number of colour blends and alpha fades.
class TabSelectorButtonWithMultipleTransitions : public TabSelectorButton {
public:
    // The on value comes before the off value, and callers that use braces rely on that order. The
    // pointers are not owned.
    struct ColorChangingElements {
        Platform::Color colorOn = Platform::Color::White();
        Platform::Color colorOff = Platform::Color::White();
        std::vector<Platform::Graphic*> graphics;
    };
    struct AlphaChangingElements {
        float alphaOn = 1.0f;
        float alphaOff = 0.0f;
        std::vector<Platform::CanvasGroup*> canvasGroups;
        std::vector<Platform::Graphic*> graphics;
    };

    // Template settings; a list left unset is skipped.
    void SetColorChangingElements(std::vector<ColorChangingElements> elements)
    {
        // Only stored: a list set after SetState is first drawn when the next look value arrives.
        _colorChangingElements = std::move(elements);
    }
    void SetAlphaChangingElements(std::vector<AlphaChangingElements> elements)
    {
        _alphaChangingElements = std::move(elements);
    }

protected:
    void ApplyStateValue(float stateValue) override;

private:
    std::optional<std::vector<ColorChangingElements>> _colorChangingElements;
    std::optional<std::vector<AlphaChangingElements>> _alphaChangingElements;
};

} // namespace Orvane
