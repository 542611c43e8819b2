/*
 * Opens the popup of the configured pass on a button click; Inject supplies the manager, and the
 * click subscription lasts from OnEnable to OnDisable, so a disabled button does nothing.
 */
#include "src/commerce/PassPopupButton.h"

#include "platform/di/Container.h"
#include "src/commerce/PassManager.h"

namespace Orvane::Commerce {

void PassPopupButton::Inject(Platform::Container& container)
{
    _passManager = &container.Resolve<PassManager>();
}

void PassPopupButton::OnEnable()
{
    if (_button == nullptr)
        _button = GetComponent<Platform::Button>();
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] {
            if (_passManager != nullptr)
                _passManager->ShowPassPopup(_passType);
        });
}

void PassPopupButton::OnDisable()
{
    _click.Reset();
}

} // namespace Orvane::Commerce
