#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/CanvasGroup.h"

#include <vector>

namespace Orvane::UI {

// Fades a set of canvas groups in and out and reports the start and end of each fade.
class CanvasVisibilityController : public Platform::Component {
public:
    // Template settings.
    void SetCanvasGroups(std::vector<Platform::CanvasGroup*> groups) { _canvasGroups = std::move(groups); }
    void SetShowDurationSeconds(float seconds) { _showDurationSeconds = seconds; }
    void SetHideDurationSeconds(float seconds) { _hideDurationSeconds = seconds; }
    // True: hidden groups have their objects deactivated; false: they only lose interactability.
    void SetDisableObject(bool value) { _disableObject = value; }

    void Awake() override;

    bool IsVisible() const { return _isVisible; }
    void SetVisibility(bool visible, bool immediately);
    // Completes when the fade has ended or was cut short; at once when nothing changes.
    Platform::Task<> SetVisibilityAsync(bool visible);
    void Toggle();
    Platform::Task<> ToggleAsync();

    Platform::Event<bool>& OnVisibilityToggleStarted() { return _onVisibilityToggleStarted; }
    Platform::Event<bool>& OnVisibilityToggleFinished() { return _onVisibilityToggleFinished; }

private:
    void SetImmediately();
    void ApplyInteractiveState(bool on);

    std::vector<Platform::CanvasGroup*> _canvasGroups;
    float _showDurationSeconds = 0.3f;
    float _hideDurationSeconds = 0.3f;
    bool _disableObject = true;
    Platform::Sequence _visibilityToggleTween;
    bool _isVisible = false;
    Platform::Event<bool> _onVisibilityToggleStarted;
    Platform::Event<bool> _onVisibilityToggleFinished;
};

} // namespace Orvane::UI
