#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
class Text;
} // namespace Platform

namespace Orvane {
class ScreenManager;
}

namespace Orvane::Media {

// The player's speed button: shows the speed ("1.5x") and opens the speed drawer.
class AudioPlaybackSpeedButton : public Platform::Component {
public:
    void SetParts(Platform::Text* buttonText, Platform::Button* button)
    {
        _buttonText = buttonText;
        _button = button;
    }

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override;
    void SetButtonText();

private:
    ScreenManager* _screenManager = nullptr;
    Platform::Text* _buttonText = nullptr;
    Platform::Button* _button = nullptr;
    Platform::Subscription _clicked;
    Platform::Subscription _speedChanged;
};

} // namespace Orvane::Media
