#pragma once

namespace Orvane {

// An overlay above the screens (dropdown options, menus) that takes the back key first.
class IScreenOverlay {
public:
    virtual ~IScreenOverlay() = default;
    virtual void OnBackButtonPressed() = 0;
};

} // namespace Orvane
