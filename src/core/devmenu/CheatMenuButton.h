#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

#include <string>

namespace Platform {
class Text;
class Toggle;
class ToggleGroup;
} // namespace Platform

namespace Orvane::Cheats {

// One page's button in the menu: a toggle of the menu's group with the page's name.
class CheatMenuButton : public Platform::Component {
public:
    void SetViews(Platform::Toggle* toggle, Platform::Text* label)
    {
        _toggle = toggle;
        _label = label;
    }

    void Init(const std::string& name, Platform::ToggleGroup* toggleGroup);

    // Raised with the toggle's new value whenever it changes while the button is enabled.
    Platform::Event<bool>& OnClick() { return _onClick; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Toggle* _toggle = nullptr;
    Platform::Text* _label = nullptr;
    Platform::Event<bool> _onClick;
    Platform::Subscription _toggleChanged;
};

} // namespace Orvane::Cheats
