#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"

namespace Orvane::UI {

// The platform's side of the soft keyboard.
class IKeyboardPlatformProvider : public Platform::IInitializable, public Platform::IDisposable {
public:
    virtual bool IsVisible() = 0;
    virtual void HideKeyboard() = 0;
};

} // namespace Orvane::UI
