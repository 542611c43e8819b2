#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"

namespace Orvane::UI {

// A button that clears its input field; shown while the field is selected or holds text.
class InputFieldCancelButton : public Platform::Component {
public:
    void SetInputField(Platform::InputField* field) { _inputField = field; }
    void SetCancelButton(Platform::Button* button) { _cancelButton = button; }

    void Start() override;
    void OnDestroy() override;

private:
    void Show(bool visible);

    Platform::InputField* _inputField = nullptr;
    Platform::Button* _cancelButton = nullptr;
    Platform::Subscription _select;
    Platform::Subscription _deselect;
    Platform::Subscription _click;
};

} // namespace Orvane::UI
