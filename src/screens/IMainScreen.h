#pragma once

namespace Orvane {

// Marks the app's root screen; unwinding the stack stops at it.
class IMainScreen {
public:
    virtual ~IMainScreen() = default;
};

} // namespace Orvane
