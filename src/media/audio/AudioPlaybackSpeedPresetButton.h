#pragma once

#include <vector>

#include "platform/render/Color.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
class Graphic;
class Text;
} // namespace Platform

namespace Orvane::Media {

class AudioPlaybackSpeedScroller;

// A button that scrolls the speed ruler to its speed; it lights up as the ruler nears it.
class AudioPlaybackSpeedPresetButton : public Platform::Component {
public:
    struct Parts {
        AudioPlaybackSpeedScroller* playbackSpeedScroller = nullptr;
        Platform::Text* buttonText = nullptr;
        Platform::Button* button = nullptr;
        float targetValue = 1.0f;
        Platform::Color selectedColor;
        Platform::Color deselectedColor;
        std::vector<Platform::Graphic*> colorChangingGraphics;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Start() override;
    void OnDestroy() override;
    void OnRawValueChanged(float rawValue);

    float TargetValue() const { return _parts.targetValue; }

private:
    Parts _parts;
    Platform::Subscription _clicked;
    Platform::Subscription _rawValueChanged;
};

} // namespace Orvane::Media
