#pragma once

namespace Orvane::Analytics {

// Sharing as its configuration allows it.
class ISharingManager {
public:
    virtual ~ISharingManager() = default;
    // The sharing configuration's isEnabled flag.
    virtual bool IsSharingEnabled() const = 0;
};

} // namespace Orvane::Analytics
