/*
 * Maps the newsletter settings of an account from the top level of the body, without the data
 * wrapper that DataResponse records have.
 */
#pragma once

#include <optional>
#include <string>

#include "src/backend/records/RecordList.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The newsletter state of the account; the body is this record itself.
struct MailerGetSubscriptionsResponse {
    std::string email;
    bool emailVerified = false;
    ValueList<std::string> subscribedCategories;
    // Optional, so that an absent time stays distinct from a time of 0.
    std::optional<int> subscribedAt;
    std::optional<int> unsubscribedAt;
    // False unless the body says otherwise, so a missing key grants no change of address.
    bool canChangeEmail = false;
    bool canChangeEmailInAccount = false;

    static constexpr auto JsonFields()
    {
        // The keys are camelCase here, unlike "user_id" in LoginResponse.
        return Json::Fields(
            Json::Field(&MailerGetSubscriptionsResponse::email, "email"),
            Json::Field(&MailerGetSubscriptionsResponse::emailVerified, "emailVerified"),
            Json::Field(&MailerGetSubscriptionsResponse::subscribedCategories, "subscribedCategories"),
            Json::Field(&MailerGetSubscriptionsResponse::subscribedAt, "subscribedAt"),
            Json::Field(&MailerGetSubscriptionsResponse::unsubscribedAt, "unsubscribedAt"),
            Json::Field(&MailerGetSubscriptionsResponse::canChangeEmail, "canChangeEmail"),
            Json::Field(&MailerGetSubscriptionsResponse::canChangeEmailInAccount, "canChangeEmailInAccount"));
    }
};

} // namespace Orvane::Protocol
