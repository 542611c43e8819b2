#pragma once

#include <memory>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
class Image;
class Sprite;
} // namespace Platform

namespace Orvane::Series {

// The toggle under a folded text: its icon shows whether the text is unfolded.
class ReadMoreButton final : public Platform::Component {
public:
    struct Parts {
        Platform::Button* button = nullptr;
        Platform::Image* icon = nullptr;
        std::shared_ptr<Platform::Sprite> inactivatedSprite;
        std::shared_ptr<Platform::Sprite> activatedSprite;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Awake() override;
    void OnDestroy() override { _clicked.Reset(); }

    Platform::Button* Button() const { return _parts.button; }
    bool IsActivated() const { return _isActivated; }

private:
    Parts _parts;
    bool _isActivated = false;
    Platform::Subscription _clicked;
};

} // namespace Orvane::Series
