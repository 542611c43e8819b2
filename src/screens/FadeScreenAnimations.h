#pragma once

#include "src/screens/IScreenAnimations.h"

namespace Orvane {

// The default animations: the screen's canvas group fades linearly in and out.
class FadeScreenAnimations : public IScreenAnimations {
public:
    void Init(BaseScreen& screen) override { _screen = &screen; }
    // From 0 to 1: over 0.2 s at once for the long form, else over 0.1 s after 0.1 s.
    Platform::Tween ShowAnimation(bool fullAnimationTime) override;
    // To 0 over 0.1 s.
    Platform::Tween HideAnimation() override;

private:
    BaseScreen* _screen = nullptr;
};

} // namespace Orvane
