/*
 * Holds a polled picture of the keyboard and mouse that game code can query at any point in a
 * frame. Apply folds events into one shared state and the getters read it. BeginFrame has to run
 * before a frame's events are applied, since it wipes the edges, scroll and text they add.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

// Held entries last until the release, while down, up, scroll and text cover one frame only.
struct InputState {
    std::vector<KeyCode> held;
    std::vector<KeyCode> down;
    std::vector<KeyCode> up;
    bool buttonHeld[3] = {};
    bool buttonDown[3] = {};
    bool buttonUp[3] = {};
    Vector2 mouse;
    Vector2 scroll;
    std::string text;
};

// Built on first use and shared by all callers, so state carries over between users until Reset.
InputState& State()
{
    static InputState state;
    return state;
}

bool Contains(const std::vector<KeyCode>& keys, KeyCode key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Keeps the getters inside the three-element arrays; other button numbers simply read as false.
bool ValidButton(int button)
{
    return button >= 0 && button < 3;
}

} // namespace

bool Input::GetKey(KeyCode key)
{
    return Contains(State().held, key);
}

bool Input::GetKeyDown(KeyCode key)
{
    return Contains(State().down, key);
}

bool Input::GetKeyUp(KeyCode key)
{
    return Contains(State().up, key);
}

bool Input::AnyKey()
{
    const auto& s = State();
    return !s.held.empty() || s.buttonHeld[0] || s.buttonHeld[1] || s.buttonHeld[2];
}

bool Input::AnyKeyDown()
{
    const auto& s = State();
    return !s.down.empty() || s.buttonDown[0] || s.buttonDown[1] || s.buttonDown[2];
}

bool Input::BackKeyDown()
{
    return GetKeyDown(KeyCode::Escape);
}

bool Input::GetMouseButton(int button)
{
    return ValidButton(button) && State().buttonHeld[button];
}

bool Input::GetMouseButtonDown(int button)
{
    return ValidButton(button) && State().buttonDown[button];
}

// A press and release applied in the same frame leave both edges true while the button already
// reads as not held.
bool Input::GetMouseButtonUp(int button)
{
    return ValidButton(button) && State().buttonUp[button];
}

Vector2 Input::MousePosition()
{
    return State().mouse;
}

Vector2 Input::MouseScrollDelta()
{
    return State().scroll;
}

const std::string& Input::InputString()
{
    return State().text;
}

// Held keys, held buttons and the mouse position are kept, as they outlast the frame.
void Input::BeginFrame()
{
    auto& s = State();
    s.down.clear();
    s.up.clear();
    std::fill(std::begin(s.buttonDown), std::end(s.buttonDown), false);
    std::fill(std::begin(s.buttonUp), std::end(s.buttonUp), false);
    s.scroll = {};
    s.text.clear();
}

void Input::Apply(const InputEvent& event)
{
    auto& s = State();
    const int button = static_cast<int>(event.button);
    switch (event.type) {
    case InputEvent::Type::PointerMove:
        s.mouse = event.position;
        break;
    case InputEvent::Type::PointerDown:
        s.mouse = event.position;
        s.buttonHeld[button] = true;
        s.buttonDown[button] = true;
        break;
    case InputEvent::Type::PointerUp:
        s.mouse = event.position;
        s.buttonHeld[button] = false;
        s.buttonUp[button] = true;
        break;
    case InputEvent::Type::Scroll:
        // Summed, so two wheel events of 1 in a frame read as 2.
        s.scroll += event.scroll;
        break;
    case InputEvent::Type::KeyDown:
        // A repeated key down while the key is held is dropped, so it makes no new edge and held
        // has no duplicates.
        if (!Contains(s.held, event.key)) {
            s.held.push_back(event.key);
            s.down.push_back(event.key);
        }
        break;
    case InputEvent::Type::KeyUp:
        // A release without a recorded press gives no up edge.
        if (Contains(s.held, event.key)) {
            std::erase(s.held, event.key);
            s.up.push_back(event.key);
        }
        break;
    case InputEvent::Type::Text:
        s.text += event.text;
        break;
    case InputEvent::Type::Focus:
        break;
    }
}

// Drops held keys and buttons without reporting up edges for them.
void Input::Reset()
{
    State() = InputState{};
}

} // namespace Platform
