#pragma once

#include <string>

namespace Orvane::Analytics {

// The device's advertising id, when the platform gives one.
class IAdvertisingIdController {
public:
    virtual ~IAdvertisingIdController() = default;

    // True with the id when one is known and not empty; false with an empty id otherwise.
    virtual bool TryGetAdvertisingId(std::string& advertisingId) = 0;
};

} // namespace Orvane::Analytics
