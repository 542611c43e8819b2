#pragma once

#include <vector>

#include "platform/ui/InputField.h"

namespace Platform {
class Container;
class Node;
} // namespace Platform
namespace Orvane::UI {
class KeyboardVisibilityService;
}

namespace Orvane::Discovery {

// A search text field that keeps editing when the press that took its selection landed on one
// of its companion objects (the suggestion rows), so a tap there does not end the typing first.
class MultiSelectInputField final : public Platform::InputField {
public:
    void SetAdditionalSelections(std::vector<Platform::Node*> nodes) { _additionalSelections = std::move(nodes); }
    void Inject(Platform::Container& container) override;

    using Platform::InputField::OnDeselect;
    void OnDeselect(Platform::BaseEventData& eventData) override;
    // Whether a press at the point lands on a companion object.
    bool IsOverAdditionalSelection(Platform::Vector2 screenPoint) const;
    void HideMobileKeyboardManually();

private:
    std::vector<Platform::Node*> _additionalSelections;
    UI::KeyboardVisibilityService* _keyboard = nullptr;
};

} // namespace Orvane::Discovery
