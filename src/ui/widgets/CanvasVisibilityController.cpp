/*
 * Keeps one visibility flag for a list of canvas groups, read from the first group in Awake and
 * flipped as soon as a change begins. Toggle replaces any running sequence with a new one that
 * fades the groups together and raises the events; the immediate path sets the alphas directly and
 * raises none. The async calls wait on Toggle's sequence.
 */
#include "src/ui/widgets/CanvasVisibilityController.h"

#include "platform/runtime/TaskCompletionSource.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvane::UI {

namespace {

// The engine's float comparison.
bool Approximately(float a, float b)
{
    // The tolerance grows with the larger value: near 1 it is about 0.000001, so 0.9999995 counts
    // as opaque and 0.9999 does not.
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

} // namespace

void CanvasVisibilityController::Awake()
{
    if (_canvasGroups.empty() || !_canvasGroups.front()) {
        _isVisible = false;
        return;
    }
    const Platform::CanvasGroup& first = *_canvasGroups.front();
    _isVisible = first.GetNode().ActiveSelf() && Approximately(first.Alpha(), 1.0f);
}

void CanvasVisibilityController::SetVisibility(bool visible, bool immediately)
{
    if (visible == _isVisible)
        return;
    if (immediately)
        SetImmediately();
    else
        Toggle();
}

void CanvasVisibilityController::SetImmediately()
{
    _isVisible = !_isVisible;
    _visibilityToggleTween.Kill();
    for (Platform::CanvasGroup* group : _canvasGroups)
        if (group)
            group->SetAlpha(_isVisible ? 1.0f : 0.0f);
    ApplyInteractiveState(_isVisible);
}

void CanvasVisibilityController::Toggle()
{
    if (IsDestroyed())
        return;
    _isVisible = !_isVisible;
    // The kill leaves the alphas where they are, so the new fade continues from there, and the old
    // one raises no finish event.
    _visibilityToggleTween.Kill();
    // Copied for the callbacks, so each reports its own fade's direction whatever the member holds
    // by then.
    const bool visible = _isVisible;
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    // Showing activates the groups before the fade and hiding deactivates them after it; the other
    // way round the fade would not be seen.
    sequence.AppendCallback([this, visible] {
        if (visible)
            ApplyInteractiveState(true);
        _onVisibilityToggleStarted.Invoke(visible);
    });
    for (Platform::CanvasGroup* group : _canvasGroups)
        if (group)
            sequence.Join(Platform::TweenBindings::FadeTo(*group, visible ? 1.0f : 0.0f,
                                                          visible ? _showDurationSeconds : _hideDurationSeconds));
    sequence.OnComplete([this, visible] {
        if (!visible)
            ApplyInteractiveState(false);
        _onVisibilityToggleFinished.Invoke(visible);
    });
    sequence.SetLink(GetNode());
    _visibilityToggleTween = sequence;
}

Platform::Task<> CanvasVisibilityController::SetVisibilityAsync(bool visible)
{
    if (visible == _isVisible)
        return Platform::Task<>::CompletedTask();
    return ToggleAsync();
}

Platform::Task<> CanvasVisibilityController::ToggleAsync()
{
    Toggle();
    if (!_visibilityToggleTween.IsActive())
        return Platform::Task<>::CompletedTask();
    Platform::TaskCompletionSource<> done;
    // Waiting for the kill instead of completion also releases callers whose fade is cut short.
    _visibilityToggleTween.OnKill([done]() mutable { done.TrySetResult(); });
    return done.GetTask();
}

void CanvasVisibilityController::ApplyInteractiveState(bool on)
{
    for (Platform::CanvasGroup* group : _canvasGroups) {
        if (!group)
            continue;
        if (_disableObject)
            group->GetNode().SetActive(on);
        else
            group->SetInteractable(on);
    }
}

} // namespace Orvane::UI
