/*
 * Translates the payment status and error type enums to and from the names used in the JSON. Two
 * constexpr tables hold the pairs, and the same small templates search them in both directions, so
 * reading and writing cannot drift apart. The public functions and the JSON converters are thin
 * wrappers that choose a table. Names match exactly, including case, and a failed parse leaves the
 * caller's value as it was.
 */
#include "src/commerce/validation/PmtClientValidationResponseJson.h"

#include <array>
#include <utility>

namespace Orvane::Commerce {

namespace PmtWireNames {

// A new status needs both a row here and a higher count. If the count outran the rows, the spare
// pairs would be value-initialised to status 0 with an empty name, and an empty string would then
// parse as ValidationSuccess.
constexpr std::array<std::pair<PmtPaymentStatus, std::string_view>, 13> StatusNames = {{
    {PmtPaymentStatus::ValidationSuccess, "VALIDATION_SUCCESS"},
    {PmtPaymentStatus::PaymentNotVerified, "PAYMENT_NOT_VERIFIED"},
    {PmtPaymentStatus::PaymentCancelled, "PAYMENT_CANCELLED"},
    {PmtPaymentStatus::PaymentPending, "PAYMENT_PENDING"},
    {PmtPaymentStatus::SubscriptionPending, "SUBSCRIPTION_PENDING"},
    {PmtPaymentStatus::SubscriptionPaused, "SUBSCRIPTION_PAUSED"},
    {PmtPaymentStatus::SubscriptionOnHold, "SUBSCRIPTION_ON_HOLD"},
    {PmtPaymentStatus::SubscriptionCanceled, "SUBSCRIPTION_CANCELED"},
    {PmtPaymentStatus::SubscriptionExpired, "SUBSCRIPTION_EXPIRED"},
    {PmtPaymentStatus::SubscriptionPendingPurchaseCanceled, "SUBSCRIPTION_PENDING_PURCHASE_CANCELED"},
    {PmtPaymentStatus::SubscriptionBillingRetry, "SUBSCRIPTION_BILLING_RETRY"},
    {PmtPaymentStatus::PaymentVerifiedBackendFails, "PAYMENT_VERIFIED_BACKEND_FAILS"},
    {PmtPaymentStatus::PvsError, "PVS_ERROR"},
}};

// The same rule holds here: a spare pair would make an empty name parse as AndroidStore, whose
// value is 0.
constexpr std::array<std::pair<PvsErrorType, std::string_view>, 7> ErrorTypeNames = {{
    {PvsErrorType::AndroidStore, "ANDROID_STORE"},
    {PvsErrorType::IosStore, "IOS_STORE"},
    {PvsErrorType::PvsAndroidValidator, "PVS_ANDROID_VALIDATOR"},
    {PvsErrorType::PvsIosValidator, "PVS_IOS_VALIDATOR"},
    {PvsErrorType::PvsBackendInternal, "PVS_BACKEND_INTERNAL"},
    {PvsErrorType::PvsBackendInternalHttp, "PVS_BACKEND_INTERNAL_HTTP"},
    {PvsErrorType::GameBackend, "GAME_BACKEND"},
}};

template <class T, std::size_t N>
bool TryParse(const std::array<std::pair<T, std::string_view>, N>& names, std::string_view name, T& value)
{
    // A linear scan is enough for tables this small; the first match wins, so each name and each
    // member should appear in one row.
    for (const auto& [member, text] : names)
        if (text == name) {
            value = member;
            return true;
        }
    return false;
}

template <class T, std::size_t N>
std::string_view NameOf(const std::array<std::pair<T, std::string_view>, N>& names, T value)
{
    for (const auto& [member, text] : names)
        if (member == value)
            return text;
    // A value with no row, such as 50 cast to the status enum, yields an empty view. The views
    // that are found point at string literals and never dangle.
    return {};
}

// Only the wire name counts: a number would let a bare 0 read as a success.
template <class T, std::size_t N>
bool ReadName(Json::JsonReader& reader, const std::array<std::pair<T, std::string_view>, N>& names, T& value,
              std::string_view expected)
{
    if (reader.Peek() != Json::JsonKind::String)
        return reader.Mismatch(expected);
    const std::string_view text = reader.ReadString();
    // Only the first 64 characters of an unknown name are passed on, so a name of 10000 characters
    // cannot swell the report.
    if (!TryParse(names, text, value))
        return reader.Reject(expected, text.substr(0, 64));
    return true;
}

} // namespace PmtWireNames

bool TryParsePmtPaymentStatus(std::string_view name, PmtPaymentStatus& status)
{
    return PmtWireNames::TryParse(PmtWireNames::StatusNames, name, status);
}

std::string_view PmtPaymentStatusName(PmtPaymentStatus status)
{
    return PmtWireNames::NameOf(PmtWireNames::StatusNames, status);
}

bool TryParsePvsErrorType(std::string_view name, PvsErrorType& type)
{
    return PmtWireNames::TryParse(PmtWireNames::ErrorTypeNames, name, type);
}

std::string_view PvsErrorTypeName(PvsErrorType type)
{
    return PmtWireNames::NameOf(PmtWireNames::ErrorTypeNames, type);
}

} // namespace Orvane::Commerce

namespace Orvane::Json {

bool JsonConverter<Commerce::PmtPaymentStatus>::Read(JsonReader& reader, Commerce::PmtPaymentStatus& value)
{
    return Commerce::PmtWireNames::ReadName(reader, Commerce::PmtWireNames::StatusNames, value,
                                            "a payment status name");
}

void JsonConverter<Commerce::PmtPaymentStatus>::Write(JsonWriter& writer, Commerce::PmtPaymentStatus value)
{
    // A status without a row is written as an empty string, which Read would then reject, so the
    // table must cover each enumerator.
    writer.String(Commerce::PmtPaymentStatusName(value));
}

bool JsonConverter<Commerce::PvsErrorType>::Read(JsonReader& reader, Commerce::PvsErrorType& value)
{
    return Commerce::PmtWireNames::ReadName(reader, Commerce::PmtWireNames::ErrorTypeNames, value,
                                            "an error type name");
}

void JsonConverter<Commerce::PvsErrorType>::Write(JsonWriter& writer, Commerce::PvsErrorType value)
{
    writer.String(Commerce::PvsErrorTypeName(value));
}

} // namespace Orvane::Json
