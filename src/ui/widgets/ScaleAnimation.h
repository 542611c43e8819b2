#pragma once

#include "platform/scene/Component.h"

namespace Orvane::UI {

// A bounce to a target scale and back (the coin reward, the counters).
class ScaleAnimation : public Platform::Component {
public:
    void SetTargetScale(float scale) { _targetScale = scale; }
    void SetInitialScale(float scale) { _initialScale = scale; }
    void SetDuration(float seconds) { _duration = seconds; }
    void SetLoops(int loops) { _loops = loops; }

    void OnEnable() override;
    void Animate();

private:
    float _targetScale = 1.0f;
    float _initialScale = 1.0f;
    float _duration = 0.0f;
    int _loops = 1;
};

} // namespace Orvane::UI
