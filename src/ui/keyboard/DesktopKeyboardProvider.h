#pragma once

#include "src/ui/keyboard/IKeyboardPlatformProvider.h"

namespace Orvane::UI {

// The desktop's keyboard: the text input of the window, "visible" while an input field is
// being edited; hiding it ends that editing.
class DesktopKeyboardProvider final : public IKeyboardPlatformProvider {
public:
    void Initialize() override { _initialized = true; }
    void Dispose() override { _initialized = false; }
    bool IsVisible() override;
    void HideKeyboard() override;
    bool IsInitialized() const { return _initialized; }

private:
    bool _initialized = false;
};

} // namespace Orvane::UI
