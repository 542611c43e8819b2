/*
 * Connects a plus and a minus button to the text value provider on the same node: a click steps
 * the provider, then the text is read back from it.
 */
#include "src/reader/settings/ReadPageOverlayStepper.h"

namespace Orvane::Reader {

void ReadPageOverlayStepper::SetButtons(Platform::Button* addButton, Platform::Button* subtractButton)
{
    _addButton = addButton;
    _subtractButton = subtractButton;
}

void ReadPageOverlayStepper::Awake()
{
    _valueProvider = GetComponent<IReadPageScreenStepperValueProvider<std::string>>();
    if (_valueProvider == nullptr)
        return;
    if (_addButton != nullptr)
        _add = _addButton->onClick.Subscribe([this] {
            _valueProvider->Increase();
            // Read back from the provider, so a step stopped at a limit still shows the true
            // value.
            ShowValue();
        });
    if (_subtractButton != nullptr)
        _subtract = _subtractButton->onClick.Subscribe([this] {
            _valueProvider->Decrease();
            ShowValue();
        });
    // Shows the starting value before a click.
    ShowValue();
}

void ReadPageOverlayStepper::ShowValue()
{
    if (_valueField != nullptr)
        _valueField->SetText(_valueProvider->GetValue());
}

} // namespace Orvane::Reader
