/*
 * Shows or hides the cancel button as the field's selection and text change, and clears the field
 * on a click.
 */
#include "src/ui/helpers/InputFieldCancelButton.h"

#include "platform/scene/Node.h"

namespace Orvane::UI {

void InputFieldCancelButton::Start()
{
    if (_inputField == nullptr)
        _inputField = GetComponent<Platform::InputField>();
    if (_inputField == nullptr || _cancelButton == nullptr)
        return;
    // Sets the first state, since a field may already hold text before any event arrives.
    Show(!_inputField->GetText().empty());
    _select = _inputField->OnSelect().Subscribe([this](const std::string&) { Show(true); });
    _deselect =
        _inputField->OnDeselect().Subscribe([this](const std::string&) { Show(!_inputField->GetText().empty()); });
    _click = _cancelButton->onClick.Subscribe([this] {
        // Text is cleared before deselecting, so a deselect handler run by the next call finds it
        // empty and hides the button.
        _inputField->SetText(std::string());
        _inputField->DeactivateInputField();
        Show(false);
    });
}

void InputFieldCancelButton::OnDestroy()
{
    _select.Reset();
    _deselect.Reset();
    _click.Reset();
}

void InputFieldCancelButton::Show(bool visible)
{
    _cancelButton->GetNode().SetActive(visible);
}

} // namespace Orvane::UI
