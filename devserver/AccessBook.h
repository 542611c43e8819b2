#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/Catalogue.h"
#include "devserver/Store.h"

namespace Quillora::DevServer {

// The access rules of one account: which episodes it may open, its titles' access records,
// and the unlocks, which are the only place where coins and ad-pass tokens are spent.
class AccessBook {
public:
    AccessBook(const Catalogue& catalogue, Store& store) : _catalogue(catalogue), _store(store) { }

    // Free episodes are open to everybody; others need an unexpired unlock.
    bool HasAccess(const std::optional<StoredAccount>& account, const CatalogueEpisode& episode, int64_t now) const;

    // The title's access record ("episode_price", "daily_pass", "episodes", ...).
    nlohmann::json ToonAccess(int accountId, const CatalogueToon& toon, int64_t now) const;

    // The unlock answer: {"balances": {...}, "toonAccessData": {...}}. `type` is "coins",
    // "daily_pass" or "ad_pass". An episode that is already open is answered without spending.
    // Throws ApiError 422 when the unlock is impossible (short balance, pass not usable).
    nlohmann::json UnlockEpisode(int accountId, const CatalogueToon& toon, const CatalogueEpisode& episode,
                                 const std::string& type, int64_t now);
    nlohmann::json UnlockAll(int accountId, const CatalogueToon& toon, int64_t now);

    nlohmann::json Balances(int accountId) const;

private:
    nlohmann::json UnlockAnswer(int accountId, const CatalogueToon& toon, int64_t now) const;
    static bool Open(const std::optional<std::optional<int64_t>>& unlock, int64_t now);
    // A "subscription" title is open to an account with active premium.
    bool IsOpenBySubscription(int accountId, int toonId) const;

    const Catalogue& _catalogue;
    Store& _store;
};

} // namespace Quillora::DevServer
