/*
 * Finishes the running look and shows the normal one before passing the click to the base class.
 */
#include "src/ui/buttons/MultiGraphicsUrlButton.h"

namespace Orvane::UI {

void MultiGraphicsUrlButton::OnPointerClick(Platform::PointerEventData& eventData)
{
    if (IsInteractable()) {
        KillSequence(true);
        SetInitialState(SimplifiedState::Normal);
    }
    MultiGraphicsButton::OnPointerClick(eventData);
}

} // namespace Orvane::UI
