#pragma once

#include <string>

#include "platform/input/KeyCode.h"
#include "platform/scene/Vector2.h"

namespace Platform {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One raw input event as the window or the test driver hands it to the event system.
// Positions are screen pixels from the bottom-left corner.
struct InputEvent {
    enum class Type { PointerMove, PointerDown, PointerUp, Scroll, KeyDown, KeyUp, Text, Focus };

    Type type = Type::PointerMove;
    Vector2 position;
    PointerButton button = PointerButton::Left;
    Vector2 scroll; // wheel steps; y > 0 scrolls up, fractions come from touch-pads
    KeyCode key = KeyCode::None;
    std::string text;
    bool focused = false;

    static InputEvent Make(Type type, Vector2 p = {}, PointerButton b = PointerButton::Left)
    {
        InputEvent e;
        e.type = type;
        e.position = p;
        e.button = b;
        return e;
    }
    static InputEvent Move(Vector2 p) { return Make(Type::PointerMove, p); }
    static InputEvent Down(Vector2 p, PointerButton b = PointerButton::Left) { return Make(Type::PointerDown, p, b); }
    static InputEvent Up(Vector2 p, PointerButton b = PointerButton::Left) { return Make(Type::PointerUp, p, b); }
    static InputEvent Wheel(Vector2 p, Vector2 delta)
    {
        InputEvent e = Make(Type::Scroll, p);
        e.scroll = delta;
        return e;
    }
    static InputEvent Key(KeyCode k, bool down)
    {
        InputEvent e = Make(down ? Type::KeyDown : Type::KeyUp);
        e.key = k;
        return e;
    }
    static InputEvent TextInput(std::string t)
    {
        InputEvent e = Make(Type::Text);
        e.text = std::move(t);
        return e;
    }
    static InputEvent Focus(bool f)
    {
        InputEvent e = Make(Type::Focus);
        e.focused = f;
        return e;
    }
};

} // namespace Platform
