#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace Platform {

class Toggle;

// Keeps at most one of its toggles on; unless switching off is allowed, exactly one.
class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

    // Turns every other toggle off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    // Switches the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    const std::vector<Toggle*>& Toggles() const { return _toggles; }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::vector<Toggle*> _toggles;
    bool _allowSwitchOff = false;
};

} // namespace Platform
