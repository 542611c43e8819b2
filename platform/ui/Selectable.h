#pragma once

#include "platform/input/EventHandlers.h"
#include "platform/render/Color.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/ui/Graphic.h"

namespace Platform {

// Base of the interactive widgets: tracks the pointer (enter, exit, down, up) and the selection
// and turns them into a selection state, shown through DoStateTransition. Whether it can be
// used depends on its own `interactable` flag and on the canvas groups above it.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    enum class Transition { None, ColorTint };

    // Tint of the target graphic per state.
    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
        Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};
        Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
        Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;
    };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition transition);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);

    SelectionState CurrentSelectionState() const;
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }

    // Makes this the event system's selection.
    void Select();
    // A canvas group above changed its interactable switch.
    void OnCanvasGroupChanged();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    // Shows the state; the default tints the target graphic. `instant` skips any animation.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition();

private:
    WeakRef<Graphic> _targetGraphic;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    bool _interactable = true;
    bool _groupsAllowInteraction = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
    bool _targetChosen = false;
};

} // namespace Platform
