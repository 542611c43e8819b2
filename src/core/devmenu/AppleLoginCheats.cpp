/*
 * Turns a toggle's value into the visibility of a menu node. While the component is enabled, a
 * change of the toggle goes to SetMenuVisible, which builds the menu on the first request to show
 * it and afterwards only switches it on or off.
 */
#include "src/core/devmenu/AppleLoginCheats.h"

#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Toggle.h"

namespace Orvane::Cheats {

void AppleLoginCheats::SetViews(Platform::Toggle* toggle, Platform::Node* overlayLayer, std::string menuTemplatePath,
                                Platform::TemplateRegistry* templates)
{
    _toggle = toggle;
    _overlayLayer = overlayLayer;
    _menuTemplatePath = std::move(menuTemplatePath);
    _templates = templates;
}

void AppleLoginCheats::OnEnable()
{
    if (_toggle != nullptr)
        _toggleChanged = _toggle->onValueChanged.Subscribe([this](bool isOn) { SetMenuVisible(isOn); });
}

void AppleLoginCheats::OnDisable()
{
    _toggleChanged.Reset();
}

void AppleLoginCheats::SetMenuVisible(bool visible)
{
    Platform::Node* menu = _menu.Get();
    if (menu == nullptr && visible && _overlayLayer != nullptr) {
        Platform::TemplateRegistry& templates =
            _templates != nullptr ? *_templates : Platform::TemplateRegistry::Shared();
        // An unregistered template leaves the menu unbuilt, so the next show request looks it up
        // again.
        if (!templates.Contains(_menuTemplatePath))
            return;
        menu = &templates.Instantiate(_menuTemplatePath, _overlayLayer);
        // Only a weak reference is kept, so a menu destroyed elsewhere reads as null and the next
        // show builds another.
        _menu = menu->Weak();
    }
    if (menu != nullptr)
        menu->SetActive(visible);
}

} // namespace Orvane::Cheats
