#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"

namespace Orvane::UI {

// Shows a canvas group at once and fades it out, optionally deactivating it afterwards.
class CanvasGroupFader : public Platform::Component {
public:
    void SetCanvasGroup(Platform::CanvasGroup* group) { _canvasGroup = group; }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
    void SetIsNeedDisableObject(bool value) { _isNeedDisableObject = value; }

    void FadeInImmediately();
    void FadeOut();

private:
    Platform::CanvasGroup* _canvasGroup = nullptr;
    float _fadeDuration = 0.3f;
    bool _isNeedDisableObject = false;
};

} // namespace Orvane::UI
