#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace Orvane::UI {

// A spinning image that fades in when shown and out before it deactivates.
class SpinnerAnimation : public Platform::Component {
public:
    // Degrees per second.
    void SetSpeed(float speed) { _speed = speed; }
    void SetImage(Platform::Image* image) { _image = image; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Show(bool isImmediate);
    void Hide(bool isImmediate);

private:
    float _speed = 4.0f;
    Platform::Image* _image = nullptr;
};

} // namespace Orvane::UI
