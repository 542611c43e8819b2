/*
 * Counts presses from frame to frame and flips a node's visibility when enough fall inside one
 * time window. Update runs the count, and the first press opens the window.
 */
#include "src/core/devmenu/CheatVisController.h"

#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/ui/InputField.h"

namespace Orvane::Cheats {

void CheatVisController::Setup(Platform::Node* cheatButton)
{
    _cheatButton = cheatButton != nullptr ? cheatButton->Weak() : Platform::WeakRef<Platform::Node>();
}

bool CheatVisController::IsEditingText()
{
    Platform::EventSystem* system = Platform::EventSystem::Current();
    Platform::Node* selected = system != nullptr ? system->CurrentSelected() : nullptr;
    return selected != nullptr && selected->GetComponent<Platform::InputField>() != nullptr;
}

void CheatVisController::Update()
{
    const bool pressBegan = Platform::Input::GetMouseButtonDown(0);
    if (!_counting) {
        // Text focus matters only for opening a count; once one runs, presses count wherever the
        // focus is.
        if (!pressBegan || IsEditingText())
            return;
        _counting = true;
        _count = 0;
        _elapsed = 0;
    } else if (_elapsed >= TapWindowSeconds) {
        // The window has closed: the counter ends this frame, and a press now starts nothing.
        _counting = false;
        return;
    }
    const Platform::Loop* loop = Platform::Loop::Current();
    // The opening frame also comes through here, so its press becomes number one and its duration
    // is part of the window.
    _elapsed += loop != nullptr ? loop->DeltaTime() : 0.0;
    if (pressBegan)
        ++_count;
    if (_count >= TapsToToggle) {
        _counting = false;
        Toggle();
    }
}

void CheatVisController::Toggle()
{
    // The flag is shared by all controllers, but only this one's button is switched.
    _isDebugVisible = !_isDebugVisible;
    if (Platform::Node* button = _cheatButton.Get())
        button->SetActive(_isDebugVisible);
}

} // namespace Orvane::Cheats
