#pragma once

#include "platform/render/Color.h"
#include "src/screens/tabs/TabSelectorButton.h"

#include <vector>

namespace Platform {
class Graphic;
class Image;
}

namespace Orvane {

// A tab button that blends its graphics between two colours and cross-fades an on and an off icon.
class TabSelectorButtonWithColorTransition : public TabSelectorButton {
public:
    // Template settings.
    void SetColors(Platform::Color colorOn, Platform::Color colorOff)
    {
        _colorOn = colorOn;
        _colorOff = colorOff;
    }
    void SetIcons(Platform::Image* iconOn, Platform::Image* iconOff)
    {
        _iconOn = iconOn;
        _iconOff = iconOff;
    }
    void SetColorChangingElements(std::vector<Platform::Graphic*> elements)
    {
        _colorChangingElements = std::move(elements);
    }

protected:
    void ApplyStateValue(float stateValue) override;

private:
    Platform::Color _colorOn = Platform::Color::White();
    Platform::Color _colorOff = Platform::Color::White();
    Platform::Image* _iconOn = nullptr;
    Platform::Image* _iconOff = nullptr;
    std::vector<Platform::Graphic*> _colorChangingElements;
};

} // namespace Orvane
