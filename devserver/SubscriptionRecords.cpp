/*
 * Keeps one premium subscription per account as a JSON record in the store's settings and answers
 * questions about it. Set writes the record, Override edits it for tests, and the listing, the
 * activity check and the restore token read it back through one helper. Times from an order are in
 * seconds, while the override and the listed expiry are in milliseconds. A second kind of setting
 * maps a restore token to its account id, so the owner can be found from the token alone.
 */
#include "devserver/SubscriptionRecords.h"

#include "devserver/ApiError.h"
#include "devserver/HttpHelpers.h"
#include "devserver/ServerContext.h"

namespace Quillora::DevServer {

using nlohmann::json;

namespace {

// Key prefixes: account 7 has its record under "pvs.subscription.7", and a restore token is
// appended to the other prefix in the same way.
constexpr const char* SubscriptionKey = "pvs.subscription.";
constexpr const char* RestoreTokenKey = "pvs.restore.";

// A missing setting, unreadable text and JSON that is not an object all count as no subscription,
// so callers have a single empty case to handle.
std::optional<json> Stored(Store& store, int accountId)
{
    const auto text = store.Setting(SubscriptionKey + std::to_string(accountId));
    if (!text)
        return std::nullopt;
    json record = json::parse(*text, nullptr, false);
    if (!record.is_object())
        return std::nullopt;
    return record;
}

// An overridden expiry is in milliseconds already and wins; otherwise the order's end is converted
// from seconds, so an end of 100 gives 100000. A record with neither gives 0, which is long
// expired.
int64_t ExpiresAtMs(const json& record)
{
    return record.contains("expires_at_ms") ? record.value("expires_at_ms", int64_t{0})
                                            : record.value("end", int64_t{0}) * 1000;
}

bool IsActive(const json& record)
{
    // An explicit flag outranks the dates: with is_active true the subscription stays active even
    // past its expiry. Without the flag the expiry must lie strictly after the current second.
    if (record.contains("is_active"))
        return record.value("is_active", false);
    return ExpiresAtMs(record) > HttpHelpers::NowSeconds() * 1000;
}

} // namespace

void SubscriptionRecords::Set(Store& store, int accountId, int productId, const std::string& sku,
                              const std::string& orderId, int64_t start, int64_t end)
{
    // Writes a whole new record, so an expiry or flag set earlier by Override is gone once a new
    // order is recorded.
    store.SetSetting(SubscriptionKey + std::to_string(accountId),
                     json{{"id", productId}, {"sku", sku}, {"order", orderId}, {"start", start}, {"end", end}}.dump());
}

json SubscriptionRecords::ListOf(Store& store, int accountId)
{
    // The result has no entry or exactly one, because the account's key holds a single record.
    json list = json::array();
    const std::optional<json> record = Stored(store, accountId);
    if (!record)
        return list;
    const bool active = IsActive(*record);
    const int64_t start = record->value("start", int64_t{0});
    // The status text and the flag come from the same check, so they cannot disagree. The
    // transaction id is the order id with "..0" added: order "A" gives "A..0", with "A" as the
    // original. Until an override sets an update time, the start stands in for it.
    list.push_back({{"id", record->value("id", 1)},
                    {"type", "premium"},
                    {"sku_name", record->value("sku", std::string())},
                    {"platform", "android"},
                    {"status", active ? "active" : "expired"},
                    {"expires_at", ExpiresAtMs(*record)},
                    {"is_active", active},
                    {"pvs_data",
                     {{"transactionId", record->value("order", std::string()) + "..0"},
                      {"originalTransactionId", record->value("order", std::string())}}},
                    {"created_at", start},
                    {"updated_at", record->value("updated", start)}});
    return list;
}

bool SubscriptionRecords::HasActivePremium(Store& store, int accountId)
{
    const std::optional<json> record = Stored(store, accountId);
    return record && IsActive(*record);
}

std::string SubscriptionRecords::RestoreToken(Store& store, int accountId)
{
    const std::optional<json> record = Stored(store, accountId);
    // Without a record the order part is empty and a token is still made; the activity check in
    // OwnerOfRestoreToken then rejects it.
    const std::string order = record ? record->value("order", std::string()) : std::string();
    // Opaque to the app; stable for the subscription.
    std::string token =
        "pvs-restore-" + std::to_string(std::hash<std::string>{}(order + "#" + std::to_string(accountId)));
    // Stored on each call; for an unchanged order and account this writes the same pair again.
    store.SetSetting(RestoreTokenKey + token, std::to_string(accountId));
    return token;
}

std::optional<int> SubscriptionRecords::OwnerOfRestoreToken(Store& store, const std::string& token)
{
    const auto owner = store.Setting(RestoreTokenKey + token);
    // Digits only and at most nine of them, so stoi can neither throw nor overflow: 999999999
    // still fits a 32-bit int.
    if (!owner || owner->empty() || owner->find_first_not_of("0123456789") != std::string::npos || owner->size() > 9)
        return std::nullopt;
    const int id = std::stoi(*owner);
    // The stored pair outlives the subscription, so the account and its activity are checked at
    // the time of use.
    if (!store.FindAccount(id) || !HasActivePremium(store, id))
        return std::nullopt;
    return id;
}

bool SubscriptionRecords::Override(Store& store, int accountId, std::optional<int64_t> expiresAtMs,
                                   std::optional<bool> isActive)
{
    std::optional<json> record = Stored(store, accountId);
    if (!record)
        return false;
    // Only the given values change. If is_active was set to false before and just a new expiry
    // arrives, the subscription stays inactive.
    if (expiresAtMs)
        (*record)["expires_at_ms"] = *expiresAtMs;
    if (isActive)
        (*record)["is_active"] = *isActive;
    (*record)["updated"] = HttpHelpers::NowSeconds();
    store.SetSetting(SubscriptionKey + std::to_string(accountId), record->dump());
    return true;
}

void SubscriptionRecords::RegisterControl(httplib::Server& server, Store& store)
{
    server.Post(R"(/_control/accounts/(\d+)/subscriptions)",
                ServerContext::Handle([&store](const httplib::Request& req, httplib::Response& res) {
                    const json body = json::parse(req.body, nullptr, false);
                    // Both fields are optional but must have the right type when present. An empty
                    // object passes and changes only the update time.
                    if (!body.is_object() || (body.contains("expires_at") && !body["expires_at"].is_number_integer()) ||
                        (body.contains("is_active") && !body["is_active"].is_boolean()))
                        throw ApiError(400, "Give an integer \"expires_at\" in ms and a boolean \"is_active\".");
                    const int id = HttpHelpers::PathInt(req, 1, "account");
                    std::optional<int64_t> expiresAt;
                    std::optional<bool> isActive;
                    if (body.contains("expires_at"))
                        expiresAt = body["expires_at"].get<int64_t>();
                    if (body.contains("is_active"))
                        isActive = body["is_active"].get<bool>();
                    // Covers Override's read, change and write and the listing after it, so no
                    // other holder of the lock can slip a change in between.
                    auto lock = store.Lock();
                    if (!Override(store, id, expiresAt, isActive))
                        throw ApiError(404, "The account has no subscription.");
                    HttpHelpers::SendJson(res, json{{"data", ListOf(store, id)}});
                }));
}

} // namespace Quillora::DevServer
