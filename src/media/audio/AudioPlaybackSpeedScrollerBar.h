#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace Platform {
class Image;
}

namespace Orvane::Media {

// One bar of the speed ruler: it takes the selected look the nearer the chosen speed is to its own.
class AudioPlaybackSpeedScrollerBar : public Platform::Component {
public:
    struct Look {
        Platform::Color selectedColor;
        Platform::Color deselectedColor;
        float selectedWidth = 0.0f;
        float deselectedWidth = 0.0f;
        // Of the image's sprite, in its pixels.
        float spriteCornerRadius = 0.0f;
    };

    void SetParts(Platform::Image* image, const Look& look)
    {
        _image = image;
        _look = look;
    }

    // 0: fully deselected, 1: fully selected.
    void SetSelectedValue(float value);
    float SelectedValue() const { return _selected; }

    // The speed this bar stands for.
    float targetValue = 0.0f;

private:
    Platform::Image* _image = nullptr;
    Look _look;
    float _selected = 0.0f;
};

} // namespace Orvane::Media
