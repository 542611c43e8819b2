/*
 * Turns left clicks into onClick calls, provided the button is active, enabled and interactable at
 * that moment.
 */
#include "platform/ui/Button.h"

namespace Platform {

void Button::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != PointerButton::Left) {
        return;
    }
    Press();
}

void Button::Press()
{
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

} // namespace Platform
