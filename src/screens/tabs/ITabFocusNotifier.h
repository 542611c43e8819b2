#pragma once

namespace Orvane {

// A tab that also wants a call after it has gained the focus.
class ITabFocusNotifier {
public:
    virtual ~ITabFocusNotifier() = default;
    virtual void OnTabFocused() = 0;
};

} // namespace Orvane
