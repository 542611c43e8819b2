#pragma once

#include "platform/sdk/IAdvertisingIdSource.h"

#include <optional>
#include <string>

namespace Platform::Sdk {

// The desktop has no advertising id: empty unless one is set. Main thread only.
class LocalAdvertisingId : public IAdvertisingIdSource {
public:
    std::string ReadAdvertisingId() override;

    void SetAdvertisingId(std::string id) { _id = std::move(id); }
    // Makes every read fail with the text until cleared.
    void SetFailure(std::optional<std::string> failure) { _failure = std::move(failure); }
    int Reads() const { return _reads; }

private:
    std::string _id;
    std::optional<std::string> _failure;
    int _reads = 0;
};

} // namespace Platform::Sdk
