#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

namespace Orvane::Reader {

// The idle pulse of a button: its scale breathes to the target and back without end.
class BreathAnimation : public Platform::Component {
public:
    // Template settings.
    void SetAnimation(float targetScale, float durationSeconds, Platform::Ease easeType)
    {
        _tagetScale = targetScale;
        _duration = durationSeconds;
        _easeType = easeType;
    }

    void Launch();
    // Stops the pulse and puts the scale back to 1.
    void Kill();
    bool IsRunning() const { return _tweener.IsActive(); }

    void OnDestroy() override;

private:
    float _tagetScale = 0.96f;
    float _duration = 1.0f;
    Platform::Ease _easeType = Platform::Ease::InOutSine;
    Platform::Tween _tweener;
};

} // namespace Orvane::Reader
