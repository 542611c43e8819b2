#pragma once

#include <string>

namespace Orvane::Analytics {

// The app's single analytics entry point.
class IAnalyticsController {
public:
    virtual ~IAnalyticsController() = default;

    // An event without parameters; the analytics service adds its common ones.
    virtual void SendEvent(const std::string& name) = 0;
};

} // namespace Orvane::Analytics
