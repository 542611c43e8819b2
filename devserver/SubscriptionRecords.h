#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "devserver/Store.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quillora::DevServer {

// The accounts' premium subscriptions: made by a validated store order, listed by the content
// API and carried by the purchase and reward status answers. Each subscription has one stable
// restore token that names its owner.
class SubscriptionRecords {
public:
    // Records the order's subscription for its buyer; a later order replaces it.
    static void Set(Store& store, int accountId, int productId, const std::string& sku, const std::string& orderId,
                    int64_t start, int64_t end);
    // The account's subscriptions as the content API writes them (empty when none).
    static nlohmann::json ListOf(Store& store, int accountId);
    static bool HasActivePremium(Store& store, int accountId);
    // The restore token the validation service answers for an active subscription.
    static std::string RestoreToken(Store& store, int accountId);
    // The owner of the subscription the token was made for.
    static std::optional<int> OwnerOfRestoreToken(Store& store, const std::string& token);
    // A control's change: expiry in ms and activity; false when the account has none.
    static bool Override(Store& store, int accountId, std::optional<int64_t> expiresAtMs, std::optional<bool> isActive);
    // POST /_control/accounts/{id}/subscriptions {"expires_at": ms, "is_active": bool}.
    static void RegisterControl(httplib::Server& server, Store& store);
};

} // namespace Quillora::DevServer
