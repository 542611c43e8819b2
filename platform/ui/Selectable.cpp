/*
 * Derives one selection state from a few flags and shows it as a tint. The event handlers change a
 * flag and call EvaluateAndTransition, which hands the state to DoStateTransition while the
 * component is active. The state itself is not stored, so CurrentSelectionState works it out anew
 * on each call. The selection belongs to the event system: Select only asks for it, and
 * _hasSelection follows through OnSelect and OnDeselect.
 */
#include "platform/ui/Selectable.h"

#include "platform/input/EventSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Platform {

void Selectable::SetInteractable(bool value)
{
    if (_interactable == value) {
        return;
    }
    _interactable = value;
    // The flag is already cleared here, so a deselect arriving during SetSelected evaluates to
    // Disabled, not to a passing Normal or Highlighted.
    if (!value && EventSystem::Current() != nullptr && EventSystem::Current()->CurrentSelected() == &GetNode()) {
        EventSystem::Current()->SetSelected(nullptr);
    }
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const
{
    return _interactable && _groupsAllowInteraction;
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    // Remembers even a null choice, so that Awake does not replace it with the node's own graphic.
    _targetChosen = true;
    _targetGraphic = graphic != nullptr ? graphic->WeakAs<Graphic>() : WeakRef<Graphic>();
    if (IsActiveAndEnabled()) {
        DoStateTransition(CurrentSelectionState(), true);
    }
}

void Selectable::SetTransition(Transition transition)
{
    _transition = transition;
    if (IsActiveAndEnabled()) {
        DoStateTransition(CurrentSelectionState(), true);
    }
}

void Selectable::SetColors(const ColorBlock& colors)
{
    _colors = colors;
    if (IsActiveAndEnabled()) {
        DoStateTransition(CurrentSelectionState(), true);
    }
}

Selectable::SelectionState Selectable::CurrentSelectionState() const
{
    // The order of the checks is the priority: a selected widget under the pointer shows Selected,
    // not Highlighted, and a held one stays Pressed when the pointer leaves it.
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (_pointerDown) {
        return SelectionState::Pressed;
    }
    if (_hasSelection) {
        return SelectionState::Selected;
    }
    if (_pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::Select()
{
    if (auto* events = EventSystem::Current()) {
        events->SetSelected(&GetNode());
    }
}

void Selectable::OnCanvasGroupChanged()
{
    const bool allowed = CanvasGroup::InteractableInHierarchy(GetNode());
    // A group change that leaves the combined result as it was shows nothing anew.
    if (allowed != _groupsAllowInteraction) {
        _groupsAllowInteraction = allowed;
        EvaluateAndTransition();
    }
}

void Selectable::Awake()
{
    if (!_targetChosen) {
        if (auto* graphic = GetComponent<Graphic>()) {
            _targetGraphic = graphic->WeakAs<Graphic>();
        }
    }
}

void Selectable::OnEnable()
{
    // OnDisable dropped the selection flag, so it is read back from the event system along with
    // the groups' current switches.
    _groupsAllowInteraction = CanvasGroup::InteractableInHierarchy(GetNode());
    auto* events = EventSystem::Current();
    _hasSelection = events != nullptr && events->CurrentSelected() == &GetNode();
    DoStateTransition(CurrentSelectionState(), true);
}

void Selectable::OnDisable()
{
    _pointerInside = false;
    _pointerDown = false;
    _hasSelection = false;
    // Calls the hook directly, since EvaluateAndTransition shows nothing for an inactive
    // component. With the flags cleared, the state is Normal or Disabled.
    DoStateTransition(CurrentSelectionState(), true);
}

void Selectable::OnTransformParentChanged()
{
    OnCanvasGroupChanged();
}

void Selectable::EvaluateAndTransition()
{
    if (IsActiveAndEnabled()) {
        DoStateTransition(CurrentSelectionState(), false);
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left) {
        return;
    }
    // Selecting comes before the press is recorded, so listeners of the state see Selected and
    // then Pressed. A disabled widget still records the press but shows Disabled.
    if (IsInteractable()) {
        Select();
    }
    _pointerDown = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left) {
        return;
    }
    _pointerDown = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    _pointerInside = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&)
{
    _pointerInside = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&)
{
    _hasSelection = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&)
{
    _hasSelection = false;
    EvaluateAndTransition();
}

void Selectable::DoStateTransition(SelectionState state, bool)
{
    // Tints apply at once: the app's own buttons animate their looks in overrides of this hook.
    Graphic* graphic = _targetGraphic.Get();
    if (_transition != Transition::ColorTint || graphic == nullptr) {
        return;
    }
    Color color = _colors.normalColor;
    switch (state) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        color = _colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        color = _colors.pressedColor;
        break;
    case SelectionState::Selected:
        color = _colors.selectedColor;
        break;
    case SelectionState::Disabled:
        color = _colors.disabledColor;
        break;
    }
    // Only the renderer's colour changes; the graphic keeps its own colour, so no original has to
    // be saved for the way back to Normal.
    graphic->SetRendererColor(color * _colors.colorMultiplier);
}

} // namespace Platform
