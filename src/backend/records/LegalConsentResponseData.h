/*
 * Gathers in one record what a consent screen needs: whether to show it, the documents, and the
 * consents that refer to them.
 */
#pragma once

#include <optional>
#include <string>

#include "src/backend/records/LegalConsentResource.h"
#include "src/backend/records/LegalDocumentResource.h"
#include "src/backend/records/RecordList.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The consent status: the current documents and what the user has agreed to.
struct LegalConsentResponseData {
    // A plain flag cannot tell a missing member from an explicit false; both read as false.
    bool gdprApplies = false;
    bool shouldShowConsentScreen = false;
    // Check for a value before iterating: a missing list has none, while an empty list does.
    ValueList<LegalConsentResource> consents;
    ValueList<LegalDocumentResource> documents;
    std::string countryCode;
    // Optional, so a response without a user is not confused with user 0.
    std::optional<int> userId;

    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&LegalConsentResponseData::gdprApplies, "gdpr_applies"),
            Json::Field(&LegalConsentResponseData::shouldShowConsentScreen, "should_show_consent_screen"),
            Json::Field(&LegalConsentResponseData::consents, "consents"),
            Json::Field(&LegalConsentResponseData::documents, "documents"),
            Json::Field(&LegalConsentResponseData::countryCode, "country_code"),
            Json::Field(&LegalConsentResponseData::userId, "user_id"));
    }
};

} // namespace Orvane::Protocol
