#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <vector>

namespace Orvane::UI {

// The shared look of the pulsing placeholders.
struct LoadingAnimationSettings {
    float speed = 0.0f; // 0..10
    float fadeDuration = 0.0f; // 0..2 s
    Platform::Color colorA;
    Platform::Color colorB;
};

// The pulsing placeholder of remote images: its colour swings between two colours.
class LoadingAnimation : public Platform::Component {
public:
    void SetBlindImage(Platform::Image* image) { _blindImage = image; }
    void SetSettings(const LoadingAnimationSettings* settings) { _settings = settings; }
    void SetCanvasGroup(Platform::CanvasGroup* group) { _canvasGroup = group; }

    void OnEnable() override;
    void Update() override;

    void Show(bool isImmediate);
    void Hide(bool isImmediate);
    // Radians added to the pulse's phase.
    void SetPhaseOffset(float value) { _localPhaseOffset = value; }
    float PhaseOffset() const { return _localPhaseOffset; }

    // The placeholder's colour at a time (seconds since start).
    Platform::Color ColorAt(double time) const;

private:
    bool IsComplete() const { return _settings && _blindImage && _canvasGroup; }

    Platform::Image* _blindImage = nullptr;
    const LoadingAnimationSettings* _settings = nullptr;
    Platform::CanvasGroup* _canvasGroup = nullptr;
    float _localPhaseOffset = 0.0f;
};

// Gives every listed animation one random phase at its first frame, so they pulse in step.
class LoadingAnimationSynchronizer : public Platform::Component {
public:
    void SetLoadingAnimations(std::vector<LoadingAnimation*> animations) { _loadingAnimations = std::move(animations); }
    void Start() override;

private:
    std::vector<LoadingAnimation*> _loadingAnimations;
};

} // namespace Orvane::UI
