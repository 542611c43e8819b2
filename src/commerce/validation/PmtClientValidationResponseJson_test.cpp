/*
 * Pins down how a validation answer is read and written, through the public JSON mapper. It covers
 * a full answer, an answer with an unknown error type, four statuses that must stay empty, and the
 * exact text written for a mostly empty answer.
 */
#include "src/commerce/validation/PmtClientValidationResponseJson.h"

#include "src/core/json/JsonMapper.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvane::Commerce {
namespace {

TEST(PmtClientValidationResponseJson, ReadsWireNamesAndLeavesWhatItDoesNotKnowEmpty)
{
    const auto answer = Json::JsonMapper::FromJson<PmtClientValidationResponseJson>(
        R"({"paymentStatus": "SUBSCRIPTION_PENDING_PURCHASE_CANCELED",
            "error": {"errorType": "GAME_BACKEND", "code": "E7", "description": "d"},
            "subscriptionInfo": {"isTrial": true, "isActive": true, "startAtMilli": 1700000000000,
                                 "endAtMilli": 1700600000000, "transactionId": "T..0", "originalTransactionId": "T"}})");
    EXPECT_EQ(answer.paymentStatus, PmtPaymentStatus::SubscriptionPendingPurchaseCanceled);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->errorType, PvsErrorType::GameBackend);
    EXPECT_EQ(answer.error->code, "E7");
    ASSERT_TRUE(answer.subscriptionInfo);
    EXPECT_EQ(answer.subscriptionInfo->endAtMilliseconds, 1700600000000);
    EXPECT_EQ(answer.subscriptionInfo->transactionId, "T..0");

    // The long code shows that a string of 10000 characters after the rejected error type still
    // arrives whole; the 64-character cut applies only to rejected names.
    const std::string longCode(10000, 'x');
    const auto odd = Json::JsonMapper::FromJson<PmtClientValidationResponseJson>(
        R"({"paymentStatus": "PAYMENT_VERIFIED_BACKEND_FAILS", "error": {"errorType": "NEW_KIND", "code": ")" +
        longCode + R"("}})");
    EXPECT_EQ(odd.paymentStatus, PmtPaymentStatus::PaymentVerifiedBackendFails);
    ASSERT_TRUE(odd.error);
    EXPECT_FALSE(odd.error->errorType) << "an unknown type is left out, the rest is read";
    EXPECT_EQ(odd.error->code, longCode);

    // The four cases are a missing key, null, a number and the wrong case. The 0 matters most,
    // since as an enum value it would mean ValidationSuccess.
    for (const char* text : {"{}", R"({"paymentStatus": null})", R"({"paymentStatus": 0})",
                             R"({"paymentStatus": "validation_success"})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Json::JsonMapper::FromJson<PmtClientValidationResponseJson>(text).paymentStatus);
    }
    // Empty optionals are written as null rather than left out, and the keys follow the order of
    // JsonFields.
    EXPECT_EQ(Json::JsonMapper::ToJson(PmtClientValidationResponseJson{PmtPaymentStatus::PvsError, {}, {}}),
              R"({"paymentStatus":"PVS_ERROR","error":null,"subscriptionInfo":null})");
}

} // namespace
} // namespace Orvane::Commerce
