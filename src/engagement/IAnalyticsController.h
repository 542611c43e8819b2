#pragma once

#include <string>
#include <vector>

namespace Orvane::Analytics {

// One (key, value) pair of an analytics event.
struct EventParameter {
    std::string key;
    std::string value;

    friend bool operator==(const EventParameter&, const EventParameter&) = default;
};

// The app's single analytics entry point.
class IAnalyticsController {
public:
    virtual ~IAnalyticsController() = default;

    // An event without parameters; the analytics service adds its common ones.
    virtual void SendEvent(const std::string& name) = 0;
    // An event with its own parameters, in order; the common ones are added after them.
    virtual void SendEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
};

} // namespace Orvane::Analytics
