#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"

#include <string>

namespace Platform {
class Toggle;
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Cheats {

// The Apple-login page: its toggle shows or hides a menu object, built on first use from its
// template under the overlay layer.
class AppleLoginCheats : public Platform::Component {
public:
    void SetViews(Platform::Toggle* toggle, Platform::Node* overlayLayer, std::string menuTemplatePath,
                  Platform::TemplateRegistry* templates = nullptr);

    void OnEnable() override;
    void OnDisable() override;

    void SetMenuVisible(bool visible);
    Platform::Node* Menu() const { return _menu.Get(); }

private:
    Platform::Toggle* _toggle = nullptr;
    Platform::Node* _overlayLayer = nullptr;
    std::string _menuTemplatePath;
    Platform::TemplateRegistry* _templates = nullptr;
    Platform::WeakRef<Platform::Node> _menu;
    Platform::Subscription _toggleChanged;
};

} // namespace Orvane::Cheats
