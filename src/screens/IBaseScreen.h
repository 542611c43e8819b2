#pragma once

namespace Orvane {

// What the toolkit below the screens knows of a screen: the component that marks a screen's
// root node, so a widget can find the screen it sits in.
class IBaseScreen {
public:
    virtual ~IBaseScreen() = default;
};

} // namespace Orvane
