#pragma once

namespace Orvane::Config {

// A record that can tell whether a remote copy of it may be used.
class IValidation {
public:
    virtual ~IValidation() = default;
    virtual bool IsValid() = 0;
};

} // namespace Orvane::Config
