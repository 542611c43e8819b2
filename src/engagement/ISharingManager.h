#pragma once

#include "src/engagement/EventParameter.h"
#include "src/engagement/SharingOptions.h"

#include <vector>

namespace Orvane::Analytics {

// Sharing as its configuration allows it.
class ISharingManager {
public:
    virtual ~ISharingManager() = default;
    // The sharing configuration's isEnabled flag.
    virtual bool IsSharingEnabled() const = 0;
    // Opens the share sheet with the options (a text ends with the invite link).
    virtual void ShareContent(const SharingOptions& contentSharingOptions,
                              const std::vector<EventParameter>& eventParameters) = 0;
};

} // namespace Orvane::Analytics
