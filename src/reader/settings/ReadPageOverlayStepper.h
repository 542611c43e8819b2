/*
 * Declares a stepper that shows a provider's text, such as "105 %", and changes it with a plus and
 * a minus button.
 */
#pragma once

#include <string>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/reader/IReadPageScreenStepperValueProvider.h"

namespace Orvane::Reader {

// A plus/minus setting; its text changes only through its own buttons.
class ReadPageOverlayStepper : public Platform::Component {
public:
    // Template settings.
    void SetValueField(Platform::Text* text) { _valueField = text; }
    void SetButtons(Platform::Button* addButton, Platform::Button* subtractButton);

    void Awake() override;

private:
    void ShowValue();

    Platform::Text* _valueField = nullptr;
    // Either button may be missing; the other one still works.
    Platform::Button* _addButton = nullptr;
    Platform::Button* _subtractButton = nullptr;
    // Found on the same node in Awake; without one the buttons stay unconnected and the text
    // unchanged.
    IReadPageScreenStepperValueProvider<std::string>* _valueProvider = nullptr;
    Platform::Subscription _add;
    Platform::Subscription _subtract;
};

} // namespace Orvane::Reader
