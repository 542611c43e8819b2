/*
 * Ties a button to a menu it holds only weakly: a click shows the menu at the target and switches
 * the active marker on, and the menu's hide event switches it off.
 */
#include "src/screens/overlay/OverlayMenuButton.h"

#include "platform/scene/RectTransform.h"
#include "src/screens/overlay/OverlayMenu.h"

namespace Orvane {

void OverlayMenuButton::SetOverlayMenu(OverlayMenu* menu)
{
    _overlayMenu = menu != nullptr ? menu->WeakAs<OverlayMenu>() : Platform::WeakRef<OverlayMenu>();
}

void OverlayMenuButton::Awake()
{
    if (_button == nullptr)
        _button = GetComponent<Platform::Button>();
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] { OnClick(); });
    // The menu must be set before this runs, because the hide subscription is made only here.
    if (OverlayMenu* menu = _overlayMenu.Get())
        _menuHide = menu->OnHide.Subscribe([this] {
            if (_activeState != nullptr)
                _activeState->SetActive(false);
        });
}

void OverlayMenuButton::OnClick()
{
    OverlayMenu* menu = _overlayMenu.Get();
    if (menu == nullptr || menu->IsHiding())
        return;
    menu->Show(_overlayMenuTargetPosition != nullptr ? *_overlayMenuTargetPosition : Transform());
    if (_activeState != nullptr)
        _activeState->SetActive(true);
}

void OverlayMenuButton::OnDestroy()
{
    // Dropped before the menu is destroyed, so its teardown can't call back into this button.
    _menuHide.Reset();
    if (OverlayMenu* menu = _overlayMenu.Get())
        menu->GetNode().Destroy();
}

} // namespace Orvane
