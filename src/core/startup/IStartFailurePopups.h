#pragma once

#include <exception>
#include <functional>

namespace Orvane {

// The two popups of a failed start, built by the screens above the core. Their button runs
// `onButton` (the reload).
class IStartFailurePopups {
public:
    virtual ~IStartFailurePopups() = default;
    // The back end answered 503, given directly or as the direct inner failure.
    virtual bool IsServiceUnavailable(const std::exception_ptr& failure) const = 0;
    virtual void ShowFailurePopup(std::function<void()> onButton) = 0;
    virtual void ShowServiceUnavailablePopup(std::function<void()> onButton) = 0;
};

} // namespace Orvane
