/*
 * Describes the payment validation answer as plain structs that the JSON layer fills through their
 * JsonFields lists. The answer holds an optional status, an optional error and optional
 * subscription details; the two enums inside are read by name through the converters declared at
 * the end. Optional members keep "not given" apart from a real value, which matters because the
 * first enumerator of both enums is 0.
 */
#pragma once

#include "src/core/json/JsonConverter.h"
#include "src/core/json/JsonField.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Commerce {

// The numbers play no part in the JSON, where the names in the .cpp table are used. They have
// gaps, so they cannot serve as array indexes: 3 is followed by 20, and 26 by 100.
enum class PmtPaymentStatus {
    ValidationSuccess = 0,
    PaymentNotVerified = 1,
    PaymentCancelled = 2,
    PaymentPending = 3,
    SubscriptionPending = 20,
    SubscriptionPaused = 21,
    SubscriptionOnHold = 22,
    SubscriptionCanceled = 23,
    SubscriptionExpired = 24,
    SubscriptionPendingPurchaseCanceled = 25,
    SubscriptionBillingRetry = 26,
    PaymentVerifiedBackendFails = 100,
    PvsError = 101,
};

enum class PvsErrorType {
    AndroidStore = 0,
    IosStore = 1,
    PvsAndroidValidator = 2,
    PvsIosValidator = 3,
    PvsBackendInternal = 4,
    PvsBackendInternalHttp = 5,
    GameBackend = 6,
};

// Wire names; false for a name the app does not know.
bool TryParsePmtPaymentStatus(std::string_view name, PmtPaymentStatus& status);
// Returns an empty view for a value that has no name in the table.
std::string_view PmtPaymentStatusName(PmtPaymentStatus status);
bool TryParsePvsErrorType(std::string_view name, PvsErrorType& type);
std::string_view PvsErrorTypeName(PvsErrorType type);

struct PmtClientErrorJson {
    // Absent when the service named a type the app does not know.
    std::optional<PvsErrorType> errorType;
    std::string code;
    std::string description;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PmtClientErrorJson::errorType, "errorType"),
                            Json::Field(&PmtClientErrorJson::code, "code"),
                            Json::Field(&PmtClientErrorJson::description, "description"));
    }
};

struct PmtClientSubscriptionInfo {
    bool isTrial = false;
    bool isActive = false;
    // Milliseconds need 64 bits: a start such as 1700000000000 is far beyond the 32-bit limit of
    // 2147483647.
    std::int64_t startAtMilliseconds = 0;
    std::int64_t endAtMilliseconds = 0;
    std::string transactionId;
    std::string originalTransactionId;

    static constexpr auto JsonFields()
    {
        // The keys are the contract with the service and may differ from the member names:
        // startAtMilliseconds is read from "startAtMilli". Renaming a member is harmless, changing
        // a key is not.
        return Json::Fields(Json::Field(&PmtClientSubscriptionInfo::isTrial, "isTrial"),
                            Json::Field(&PmtClientSubscriptionInfo::isActive, "isActive"),
                            Json::Field(&PmtClientSubscriptionInfo::startAtMilliseconds, "startAtMilli"),
                            Json::Field(&PmtClientSubscriptionInfo::endAtMilliseconds, "endAtMilli"),
                            Json::Field(&PmtClientSubscriptionInfo::transactionId, "transactionId"),
                            Json::Field(&PmtClientSubscriptionInfo::originalTransactionId, "originalTransactionId"));
    }
};

// The validation service's answer. A status that is absent, null or of an unknown name stays
// empty: such an answer decides nothing.
struct PmtClientValidationResponseJson {
    // Test for a value before using it; replacing an empty status with a default-built one would
    // give 0, which is ValidationSuccess.
    std::optional<PmtPaymentStatus> paymentStatus;
    std::optional<PmtClientErrorJson> error;
    std::optional<PmtClientSubscriptionInfo> subscriptionInfo;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PmtClientValidationResponseJson::paymentStatus, "paymentStatus"),
                            Json::Field(&PmtClientValidationResponseJson::error, "error"),
                            Json::Field(&PmtClientValidationResponseJson::subscriptionInfo, "subscriptionInfo"));
    }
};

} // namespace Orvane::Commerce

namespace Orvane::Json {

// Both specialisations must be declared before any code uses the converter for these enums, so
// they stay in the header beside the structs that need them.
template <>
struct JsonConverter<Commerce::PmtPaymentStatus> {
    static bool Read(JsonReader& reader, Commerce::PmtPaymentStatus& value);
    static void Write(JsonWriter& writer, Commerce::PmtPaymentStatus value);
};

template <>
struct JsonConverter<Commerce::PvsErrorType> {
    static bool Read(JsonReader& reader, Commerce::PvsErrorType& value);
    static void Write(JsonWriter& writer, Commerce::PvsErrorType value);
};

} // namespace Orvane::Json
