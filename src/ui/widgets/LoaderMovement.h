/*
 * Animates a loading band: Awake records the mask's width, OnEnable starts the endless sequence
 * and OnDisable kills it. The mask must be set before Awake for its width to be recorded.
 */
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Sequence.h"

namespace Orvane::UI {

// A band that grows from the left edge to full width and shrinks into the right edge, looping.
class LoaderMovement : public Platform::Component {
public:
    void SetMaskTransform(Platform::RectTransform* mask) { _maskTransform = mask; }
    void SetLogoTransform(Platform::RectTransform* logo) { _logoTransform = logo; }
    // Used for growing and again for shrinking, so 3 seconds make a 6 second loop.
    void SetMaskFillSeconds(float seconds) { _maskFillSeconds = seconds; }
    void SetMaskEase(Platform::Ease ease) { _maskEase = ease; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Anchor(Platform::Vector2 anchorMin, Platform::Vector2 anchorMax, Platform::Vector2 pivot);

    Platform::RectTransform* _maskTransform = nullptr;
    Platform::RectTransform* _logoTransform = nullptr;
    float _maskFillSeconds = 3.0f;
    Platform::Ease _maskEase = Platform::Ease::OutQuad;
    // The width that each growing phase ends at.
    float _maskWidth = 0.0f;
    Platform::Sequence _maskSequence;
};

} // namespace Orvane::UI
