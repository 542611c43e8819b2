#pragma once

namespace Platform {

// The engine's on-screen keyboard flag: visible while an input field is being edited. The
// desktop has no soft keyboard, so the flag follows the focused field.
class TouchScreenKeyboard {
public:
    TouchScreenKeyboard() = delete;
    static bool Visible() { return _visible; }
    static void SetVisible(bool visible) { _visible = visible; }

private:
    static inline bool _visible = false;
};

} // namespace Platform
