#pragma once

#include "platform/tween/Tween.h"

namespace Orvane {

class BaseScreen;

// How a screen fades in and out: the default fade, or an animation placed on its template.
class IScreenAnimations {
public:
    virtual ~IScreenAnimations() = default;

    virtual void Init(BaseScreen& screen) = 0;
    // Starts the show animation; fullAnimationTime asks for the long form without delay.
    virtual Platform::Tween ShowAnimation(bool fullAnimationTime) = 0;
    virtual Platform::Tween HideAnimation() = 0;
};

} // namespace Orvane
