#pragma once

#include <cstdint>
#include <string_view>

namespace Orvane::Protocol {

enum class LegalDocumentType : std::int32_t {
    PrivacyPolicy = 0,
    Terms = 1,
    Eula = 2,
    CommunityGuidelines = 3,
    SubscriptionTerms = 4,
};

class LegalDocumentTypeExtension final {
public:
    LegalDocumentTypeExtension() = delete;

    // The document's type text; empty for a value outside the five types.
    static std::string_view StringValue(LegalDocumentType type);
};

} // namespace Orvane::Protocol
