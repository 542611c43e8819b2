#pragma once

#include "platform/scene/Rect.h"
#include "platform/scene/Screen.h"

#include <algorithm>

namespace Platform {

// The engine's on-screen keyboard flag: visible while an input field is being edited. The
// desktop has no soft keyboard, so the flag follows the focused field, and the keyboard's
// height is a setting of the desktop (in screen pixels) that shrinks the visible frame.
class TouchScreenKeyboard {
public:
    // What a phone keyboard takes of the default 1080 x 1920 screen.
    static constexpr int DefaultHeightPixels = 720;

    TouchScreenKeyboard() = delete;
    static bool Visible() { return _visible; }
    static void SetVisible(bool visible) { _visible = visible; }

    static int HeightPixels() { return _heightPixels; }
    static void SetHeightPixels(int pixels) { _heightPixels = std::max(pixels, 0); }

    // The part of the screen the app's view still shows, in pixels from the bottom-left: all
    // of it, less the keyboard's strip at the bottom while the keyboard is visible.
    static Rect VisibleDisplayFrame()
    {
        const float width = static_cast<float>(Screen::Width());
        const float height = static_cast<float>(Screen::Height());
        const float keyboard = _visible ? std::min(static_cast<float>(_heightPixels), height) : 0.0f;
        return Rect{0.0f, keyboard, width, height - keyboard};
    }

private:
    static inline bool _visible = false;
    static inline int _heightPixels = DefaultHeightPixels;
};

} // namespace Platform
