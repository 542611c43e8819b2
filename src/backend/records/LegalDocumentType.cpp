/*
 * Turns a document type into its text by using the enum value as an array index.
 */
#include "src/backend/records/LegalDocumentType.h"

#include <array>

namespace Orvane::Protocol {

std::string_view LegalDocumentTypeExtension::StringValue(LegalDocumentType type)
{
    // The order must follow the enum's numbers: CommunityGuidelines is 3 and picks the fourth
    // text, "community_guidelines".
    static constexpr std::array<std::string_view, 5> texts{"privacy", "terms", "eula", "community_guidelines",
                                                           "subscription_terms"};
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= static_cast<std::int32_t>(texts.size()))
        return {};
    return texts[static_cast<std::size_t>(index)];
}

} // namespace Orvane::Protocol
