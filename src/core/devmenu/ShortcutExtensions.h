#pragma once

#include "platform/input/KeyCode.h"

namespace Orvane::Cheats {

class ShortcutExtensions {
public:
    ShortcutExtensions() = delete;

    // True when a goes down this frame while b is held, or a is held while b goes down.
    static bool Shortcut(Platform::KeyCode a, Platform::KeyCode b);
};

} // namespace Orvane::Cheats
