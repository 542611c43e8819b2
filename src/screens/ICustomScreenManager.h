#pragma once

namespace Orvane {

// A feature that owns the screens of one type and closes them itself when the stack unwinds.
// It closes them with CloseScreen(screen, false, false), so that they leave the stack.
class ICustomScreenManager {
public:
    virtual ~ICustomScreenManager() = default;
    virtual void CloseExternally() = 0;
};

} // namespace Orvane
