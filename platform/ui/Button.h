#pragma once

#include "platform/runtime/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

// A push button: a primary-button click on it runs the onClick listeners in the order they
// were added, when the button is active and interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    // Listeners are added and removed by identity (Handler::Bind or a kept Handler).
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    // Runs the listeners when the button may be used.
    void Press();
};

} // namespace Platform
