#pragma once

#include "platform/runtime/Task.h"

namespace Orvane::Analytics {

// The legal-consent step as the credentials service sees it.
class IGdprController {
public:
    virtual ~IGdprController() = default;

    // Completes once the consent step has been applied (accepted or not required).
    virtual Platform::Task<> GdprApplyTask() const = 0;
};

} // namespace Orvane::Analytics
