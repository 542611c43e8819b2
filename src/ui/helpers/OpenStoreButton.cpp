/*
 * Opens the shop screen on a click, subscribing each time the component is enabled.
 */
#include "src/ui/helpers/OpenStoreButton.h"

#include "platform/di/Container.h"

#include "src/commerce/IShopScreen.h"

namespace Orvane::UI {

void OpenStoreButton::Inject(Platform::Container& container)
{
    // A manager set by hand is kept.
    if (_screenManager == nullptr)
        _screenManager = container.TryResolve<IScreenManager>();
}

void OpenStoreButton::OnEnable()
{
    if (_button == nullptr)
        return;
    _click = _button->onClick.Subscribe([this] {
        // Checked per click, so the manager may arrive after enabling.
        if (_screenManager != nullptr)
            _screenManager->CreateScreen(Commerce::IShopScreen::ScreenType);
    });
}

} // namespace Orvane::UI
