/*
 * Maps one consent entry to and from JSON, with its creation time held as a string rather than a
 * date type.
 */
#pragma once

#include <string>

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The user's consent to one document.
struct LegalConsentResource {
    int id = 0;
    // The document agreed to; `id` is the consent's own.
    int documentId = 0;
    std::string createdAt;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&LegalConsentResource::id, "id"),
                            Json::Field(&LegalConsentResource::documentId, "document_id"),
                            Json::Field(&LegalConsentResource::createdAt, "created_at"));
    }
};

} // namespace Orvane::Protocol
