/*
 * Detects a two-key chord in either order by pairing a key-down check with a held check.
 */
#include "src/core/devmenu/ShortcutExtensions.h"

#include "platform/input/Input.h"

namespace Orvane::Cheats {

bool ShortcutExtensions::Shortcut(Platform::KeyCode a, Platform::KeyCode b)
{
    using Platform::Input;
    return (Input::GetKeyDown(a) && Input::GetKey(b)) || (Input::GetKey(a) && Input::GetKeyDown(b));
}

} // namespace Orvane::Cheats
