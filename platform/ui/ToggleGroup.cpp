/*
 * Keeps a list of member toggles and switches the others off when one goes on. Toggle::Set calls
 * NotifyToggleOn, which calls back into Set on the others; it ends there, because a toggle going
 * off while another listed one is on sends no further notice. Toggles add and remove themselves,
 * and the pointers are not owned.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace Platform {

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify)
{
    // A copy: turning a toggle off may change the list.
    const std::vector<Toggle*> toggles = _toggles;
    for (Toggle* other : toggles) {
        if (other == &toggle) {
            continue;
        }
        if (notify) {
            other->SetIsOn(false);
        } else {
            other->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const
{
    return FirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> on;
    for (Toggle* toggle : _toggles) {
        if (toggle->IsOn()) {
            on.push_back(toggle);
        }
    }
    return on;
}

Toggle* ToggleGroup::FirstActiveToggle() const
{
    for (Toggle* toggle : _toggles) {
        if (toggle->IsOn()) {
            return toggle;
        }
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    const bool allowed = _allowSwitchOff;
    // Allowed for the length of the loop, or Toggle::Set would turn the last one back on; the old
    // setting returns afterwards.
    _allowSwitchOff = true;
    const std::vector<Toggle*> toggles = _toggles;
    for (Toggle* toggle : toggles) {
        if (notify) {
            toggle->SetIsOn(false);
        } else {
            toggle->SetIsOnWithoutNotify(false);
        }
    }
    _allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState()
{
    if (!_allowSwitchOff && !AnyTogglesOn() && !_toggles.empty()) {
        _toggles.front()->SetIsOn(true);
    }
    // Only one stays on.
    const std::vector<Toggle*> on = ActiveToggles();
    // Starts at 1, so the first in list order stays on and the rest go off without raising their
    // events.
    for (std::size_t i = 1; i < on.size(); ++i) {
        on[i]->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end()) {
        _toggles.push_back(&toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    std::erase(_toggles, &toggle);
}

void ToggleGroup::Start()
{
    EnsureValidState();
}

void ToggleGroup::OnEnable()
{
    EnsureValidState();
}

void ToggleGroup::OnDestroy()
{
    const std::vector<Toggle*> toggles = _toggles;
    _toggles.clear();
    for (Toggle* toggle : toggles) {
        // Clears the back pointer so that no toggle calls a destroyed group.
        toggle->_group = nullptr;
    }
}

} // namespace Platform
