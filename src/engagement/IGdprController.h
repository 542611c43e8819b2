#pragma once

#include "platform/runtime/Task.h"
#include <cstdint>
#include <string>

namespace Orvane::Protocol {
enum class LegalDocumentType : std::int32_t;
} // namespace Orvane::Protocol

namespace Orvane::Analytics {

// The legal-consent step as the credentials service sees it.
class IGdprController {
public:
    virtual ~IGdprController() = default;

    // Completes once the consent step has been applied (accepted or not required).
    virtual Platform::Task<> GdprApplyTask() const = 0;
    // The address of a legal document received with the consent status; empty when missing.
    virtual std::string GetDocumentUrl(Protocol::LegalDocumentType type) const = 0;
};

} // namespace Orvane::Analytics
