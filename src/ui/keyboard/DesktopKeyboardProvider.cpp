/*
 * Answers visibility from the platform's touch keyboard and hides it by ending the current edit
 * where there is one.
 */
#include "src/ui/keyboard/DesktopKeyboardProvider.h"

#include "platform/input/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TouchScreenKeyboard.h"

namespace Orvane::UI {

bool DesktopKeyboardProvider::IsVisible()
{
    return Platform::TouchScreenKeyboard::Visible();
}

void DesktopKeyboardProvider::HideKeyboard()
{
    if (Platform::EventSystem* system = Platform::EventSystem::Current()) {
        if (Platform::Node* selected = system->CurrentSelected()) {
            if (auto* field = selected->GetComponent<Platform::InputField>(); field != nullptr && field->IsFocused()) {
                // Ending the edit goes through the field itself, so the direct hide below is left
                // for when no focused input field is selected.
                field->DeactivateInputField();
                return;
            }
        }
    }
    Platform::TouchScreenKeyboard::SetVisible(false);
}

} // namespace Orvane::UI
