/*
 * Keeps a component's life cycle in step with its node and its own enabled flag. SetEnabled leads
 * to RefreshState, which compares the wanted live state with the current one, fires Awake,
 * OnEnable or OnDisable, and keeps the scene's update list in line. Destroy only marks the
 * component and hands the removal to the scene, which also runs the coroutines started here.
 */
#include "platform/scene/Component.h"

#include "platform/runtime/Cancellation.h"
#include "platform/scene/CoroutineState.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLog.h"

namespace Platform {

Component::Component() = default;

Component::~Component() = default;

RectTransform& Component::Transform() const
{
    return _node->Transform();
}

Scene& Component::GetScene() const
{
    return _node->GetScene();
}

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    if (_node)
        RefreshState();
}

bool Component::IsDestroyed() const
{
    return _destroyRequested || (_node && _node->IsDestroyed());
}

void Component::Destroy()
{
    if (!_node || IsDestroyed())
        return;
    if (this == &_node->Transform()) {
        detail::SceneLogError("Unable to remove the RectTransform of " + _node->Name() + "; destroy the node instead");
        return;
    }
    _destroyRequested = true;
    _node->GetScene().RequestDestroy(*this);
}

CancellationToken Component::DestroyCancellationToken()
{
    if (!_destroyCts) {
        _destroyCts = std::make_unique<CancellationTokenSource>();
        // A token first asked for after teardown must already read as cancelled.
        if (_tornDown)
            _destroyCts->Cancel();
    }
    return _destroyCts->Token();
}

WeakRef<Component> Component::Weak()
{
    return WeakRef<Component>(this, _life.Life());
}

Coroutine Component::StartCoroutine(Routine routine)
{
    return _node->GetScene().StartCoroutine(*this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& coroutine)
{
    auto state = coroutine._state.lock();
    // A handle started by another component is ignored, as is one whose state is gone.
    if (state && state->owner == this)
        _node->GetScene().Finish(*state);
}

void Component::StopAllCoroutines()
{
    if (_coroutineCount > 0)
        _node->GetScene().StopCoroutines(*this);
}

// The one place where the callbacks fire: brings Awake/OnEnable/OnDisable in line with the
// node's hierarchy state and the enabled flag. Safe to call at any time and re-entrantly.
void Component::RefreshState()
{
    Node& node = *_node;
    const bool destroyed = IsDestroyed();
    if (node._activeInHierarchy && !_awake && !destroyed) {
        // Set before the call so that a nested RefreshState does not run Awake twice.
        _awake = true;
        Awake();
    }
    // IsDestroyed is asked again because Awake may have called Destroy. If Awake calls
    // SetEnabled(false), live is false here and OnEnable does not fire.
    const bool live = node._activeInHierarchy && _enabled && _awake && !IsDestroyed();
    if (live == _live)
        return;
    // Stored before the callbacks, so a nested call compares against the new state and
    // IsActiveAndEnabled is already true when OnEnable begins.
    _live = live;
    Scene& scene = node.GetScene();
    if (live) {
        scene.AddToUpdateList(*this);
        if (!_started) {
            if (_wantsStart)
                scene.ScheduleStart(*this);
            else
                _started = true;
        }
        OnEnable();
    } else {
        scene.RemoveFromUpdateList(*this);
        OnDisable();
    }
}

} // namespace Platform
