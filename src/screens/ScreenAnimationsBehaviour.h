#pragma once

#include "platform/scene/Component.h"
#include "src/screens/IScreenAnimations.h"

namespace Orvane {

// Base of animations placed on a screen template in place of the default fade.
class ScreenAnimationsBehaviour : public Platform::Component, public IScreenAnimations {
public:
    void Init(BaseScreen& screen) override { _screen = &screen; }

protected:
    BaseScreen* _screen = nullptr;
};

} // namespace Orvane
