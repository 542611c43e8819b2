/*
 * Keeps the text field selected while a press lands on one of its companion nodes. A deselect
 * event is first checked with a raycast at the primary pointer's position, and a press that hits a
 * companion swallows it; otherwise the base class handles it. Without an event system the event
 * goes straight to the base class.
 */
#include "src/discovery/toons/search/MultiSelectInputField.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PointerEventData.h"
#include "platform/scene/Node.h"
#include "src/ui/keyboard/KeyboardVisibilityService.h"

namespace Orvane::Discovery {

void MultiSelectInputField::Inject(Platform::Container& container)
{
    _keyboard = container.TryResolve<UI::KeyboardVisibilityService>();
}

bool MultiSelectInputField::IsOverAdditionalSelection(Platform::Vector2 screenPoint) const
{
    Platform::EventSystem* system = Platform::EventSystem::Current();
    if (!system || _additionalSelections.empty())
        return false;
    // The ray may hit a child of a companion, such as a label inside a row, so the walk goes up
    // the parents until one is in the list.
    for (const Platform::RaycastResult& hit : system->RaycastAll(screenPoint))
        for (Platform::Node* node = hit.node; node; node = node->Parent())
            if (std::find(_additionalSelections.begin(), _additionalSelections.end(), node) !=
                _additionalSelections.end())
                return true;
    return false;
}

void MultiSelectInputField::OnDeselect(Platform::BaseEventData& eventData)
{
    Platform::EventSystem* system = Platform::EventSystem::Current();
    if (system && IsOverAdditionalSelection(system->PrimaryPointer().position))
        return;
    Platform::InputField::OnDeselect(eventData);
}

void MultiSelectInputField::HideMobileKeyboardManually()
{
    bool visible = false;
    if (_keyboard && _keyboard->TryGetIsVisible(visible) && visible)
        _keyboard->HideKeyboard();
}

} // namespace Orvane::Discovery
