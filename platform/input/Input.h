#pragma once

#include <string>

#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Vector2.h"

namespace Platform {

// Polled input of the current frame, as the engine's Input class gives it. The event system
// fills it in the frame's input phase.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();
    // The back key (Escape, or the mouse's back button) went down this frame.
    static bool BackKeyDown();

    // 0 primary, 1 secondary, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    static Vector2 MouseScrollDelta();
    // Text typed this frame.
    static const std::string& InputString();

    // Called by the event system.
    static void BeginFrame();
    static void Apply(const InputEvent& event);
    // Everything released, as after a focus loss.
    static void Reset();
};

} // namespace Platform
