/*
 * Wires a button's click to closing the other screens and selecting the Home tab of the main one.
 */
#include "src/ui/helpers/HomeButton.h"

#include "platform/di/Container.h"

#include "src/discovery/IMainScreenTabs.h"

namespace Orvane::UI {

void HomeButton::Inject(Platform::Container& container)
{
    if (_screenManager == nullptr)
        _screenManager = container.TryResolve<IScreenManager>();
}

void HomeButton::Awake()
{
    // A button set beforehand wins over one found on the node.
    if (_button == nullptr)
        _button = GetComponent<Platform::Button>();
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] { OnClick(); });
}

void HomeButton::OnClick()
{
    if (_screenManager == nullptr)
        return;
    // Closing comes first; the tab is selected only if a main screen is found.
    _screenManager->CloseScreensExceptMain();
    if (auto* main = _screenManager->FindScreen<Discovery::IMainScreenTabs>())
        main->SetSelectedTab(Discovery::IMainScreenTabs::Tab::Home);
}

} // namespace Orvane::UI
