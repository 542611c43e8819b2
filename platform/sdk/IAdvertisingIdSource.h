#pragma once

#include <string>

namespace Platform::Sdk {

// The device's advertising id as the platform gives it.
class IAdvertisingIdSource {
public:
    virtual ~IAdvertisingIdSource() = default;
    // The current id, empty when the device has none; throws std::runtime_error when it
    // cannot be read.
    virtual std::string ReadAdvertisingId() = 0;
};

} // namespace Platform::Sdk
