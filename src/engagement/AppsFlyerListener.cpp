/*
 * Receives the attribution SDK's callbacks, parses their JSON into typed data maps and passes the
 * results to subscribers. A good payload replaces the stored map and then raises the matching
 * event; a bad one is logged and leaves the stored map alone. Stored maps are shared and constant,
 * so a reader that holds an older one is not affected by a replacement. Invite links are not
 * stored, and their success and failure reach the same event.
 */
#include "src/engagement/AppsFlyerListener.h"

#include "src/core/logging/Vessik.h"

#include <nlohmann/json.hpp>

namespace Orvane::Analytics {

namespace {

// Keeps the JSON type where EventValue has one. The parser marks non-negative integers as
// unsigned, so a plain 3 takes the unsigned branch and still ends as a signed integer, while -3
// takes the integer branch.
EventValue ToValue(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return EventValue(value.get<std::string>());
    case nlohmann::json::value_t::boolean:
        return EventValue(value.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return EventValue(static_cast<long long>(value.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
        // Beyond the signed range only as an approximation, never wrapped into a negative.
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)
                   ? EventValue(static_cast<long long>(value.get<std::int64_t>()))
                   : EventValue(value.get<double>());
    case nlohmann::json::value_t::number_float:
        return EventValue(value.get<double>());
    case nlohmann::json::value_t::null:
        return EventValue();
    // Written without indentation, so { "n": [1, 2] } becomes {"n":[1,2]}. The replace handler
    // substitutes invalid UTF-8, where the default one would throw out of the SDK's callback.
    default:
        // Nested objects and arrays stay their JSON text.
        return EventValue(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

} // namespace

// Parsing runs with exceptions off, so malformed or empty text comes back as a discarded value and
// gives null. An empty object is valid and gives an empty map, which callers must tell apart from
// null.
std::shared_ptr<const IAppsFlyerData::DataMap> AppsFlyerListener::ParseDataMap(const std::string& json)
{
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return nullptr;
    auto map = std::make_shared<DataMap>();
    for (const auto& [key, value] : document.items())
        map->emplace(key, ToValue(value));
    return map;
}

void AppsFlyerListener::OnConversionDataSuccess(const std::string& conversionData)
{
    std::shared_ptr<const DataMap> data = ParseDataMap(conversionData);
    if (!data) {
        Vessik::LogError("onConversionDataSuccess: the conversion data is not a JSON object", LogChannel);
        return;
    }
    // Stored before the event is raised, so a subscriber that calls ConversionData() from its
    // handler already sees the new map.
    _conversionData = data;
    _onConversionDataChanged.Invoke(std::move(data));
}

// A failure is logged without an event, and conversion data received earlier stays available.
void AppsFlyerListener::OnConversionDataFail(const std::string& error)
{
    Vessik::LogError("onConversionDataFail: " + error, LogChannel);
}

// Follows the same rule as the conversion data, with its own map and event: store first, then
// notify, and change nothing on a bad payload.
void AppsFlyerListener::OnAppOpenAttribution(const std::string& attributionData)
{
    std::shared_ptr<const DataMap> data = ParseDataMap(attributionData);
    if (!data) {
        Vessik::LogError("onAppOpenAttribution: the attribution data is not a JSON object", LogChannel);
        return;
    }
    _attributionData = data;
    _onAttributionDataChanged.Invoke(std::move(data));
}

void AppsFlyerListener::OnAppOpenAttributionFailure(const std::string& error)
{
    Vessik::LogError("onAppOpenAttributionFailure: " + error, LogChannel);
}

void AppsFlyerListener::OnInviteLinkGenerated(const std::string& link)
{
    _onInviteLinkGenerated.Invoke(link, std::nullopt);
}

// Unlike the other failures, this one also goes to subscribers, so whoever asked for a link learns
// that none is coming.
void AppsFlyerListener::OnInviteLinkGeneratedFailure(const std::string& error)
{
    Vessik::LogError("onInviteLinkGeneratedFailure: " + error, LogChannel);
    _onInviteLinkGenerated.Invoke(std::nullopt, error);
}

// The listener interface requires this callback and the next one; their reports are ignored.
void AppsFlyerListener::OnOpenStoreLinkGenerated(const std::string&) { }

void AppsFlyerListener::OnPurchaseRevenueValidationInfo(const std::string&) { }

void AppsFlyerListener::OnPurchaseRevenueError(const std::string& error)
{
    Vessik::LogError("onPurchaseRevenueError: " + error, LogChannel);
}

// Reports how many products and transactions there are, not their ids. Each inner pair starts with
// a string, which makes the JSON library build an object here and not an array.
nlohmann::json
AppsFlyerListener::PurchaseRevenueAdditionalParametersStoreKit1(const std::vector<std::string>& products,
                                                                const std::vector<std::string>& transactions)
{
    return nlohmann::json{{"storekit_version", "1.0"},
                          {"additional_param", "sk1_value"},
                          {"product_count", products.size()},
                          {"transaction_count", transactions.size()}};
}

// Same fields as for StoreKit 1, so the two results differ in the version and the additional
// value.
nlohmann::json
AppsFlyerListener::PurchaseRevenueAdditionalParametersStoreKit2(const std::vector<std::string>& products,
                                                                const std::vector<std::string>& transactions)
{
    return nlohmann::json{{"storekit_version", "2.0"},
                          {"additional_param", "sk2_value"},
                          {"product_count", products.size()},
                          {"transaction_count", transactions.size()}};
}

} // namespace Orvane::Analytics
