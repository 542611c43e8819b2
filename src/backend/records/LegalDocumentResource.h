/*
 * Describes one version of a legal document and names the type texts it can be compared with.
 */
#pragma once

#include <string>
#include <string_view>

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// One published legal document.
struct LegalDocumentResource {
    // These five texts are repeated in LegalDocumentTypeExtension::StringValue, so a change to one
    // must be made in both places or comparisons between them stop matching.
    static constexpr std::string_view PrivacyType = "privacy";
    static constexpr std::string_view TermsType = "terms";
    static constexpr std::string_view EulaType = "eula";
    static constexpr std::string_view CommunityGuidelinesType = "community_guidelines";
    static constexpr std::string_view SubscriptionTerms = "subscription_terms";

    int id = 0;
    // Held as text, not as LegalDocumentType, so it can also carry a type that has no constant
    // here.
    std::string type;
    int version = 0;
    std::string publishedAt;
    std::string url;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&LegalDocumentResource::id, "id"),
                            Json::Field(&LegalDocumentResource::type, "type"),
                            Json::Field(&LegalDocumentResource::version, "version"),
                            Json::Field(&LegalDocumentResource::publishedAt, "published_at"),
                            Json::Field(&LegalDocumentResource::url, "url"));
    }
};

} // namespace Orvane::Protocol
