/*
 * Switches the border's node on and off with the field's select and deselect events.
 */
#include "src/ui/helpers/InputFieldBorder.h"

#include "platform/scene/Node.h"

namespace Orvane::UI {

void InputFieldBorder::Start()
{
    if (_inputField == nullptr)
        _inputField = GetComponent<Platform::InputField>();
    // Both parts are needed: the handlers use the border unchecked.
    if (_inputField == nullptr || _borderImage == nullptr)
        return;
    _select =
        _inputField->OnSelect().Subscribe([this](const std::string&) { _borderImage->GetNode().SetActive(true); });
    _deselect =
        _inputField->OnDeselect().Subscribe([this](const std::string&) { _borderImage->GetNode().SetActive(false); });
}

void InputFieldBorder::OnDestroy()
{
    // Ends the callbacks, which capture this, before the component goes.
    _select.Reset();
    _deselect.Reset();
}

} // namespace Orvane::UI
