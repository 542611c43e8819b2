/*
 * Decides which episodes an account may open and carries out the unlocks that open them. A check
 * tries the rules in turn: free episode, known account, subscription title with active premium,
 * then a stored unlock that has not run out. Both unlock methods hold the store's lock from the
 * check to the answer and build that answer from the store after the change, so its balances and
 * access record already show the result. The class keeps no state between calls: prices come from
 * the catalogue, unlocks and balances from the store, and the time from the caller in seconds.
 */
#include "devserver/AccessBook.h"

#include "devserver/ApiError.h"
#include "devserver/SubscriptionRecords.h"

namespace Quillora::DevServer {

using nlohmann::json;

// The two optional levels differ: the outer one is empty when there is no unlock, the inner one
// when the unlock has no end. With now = 1000, an unlock ending at 1000 is closed and one ending
// at 1001 is open.
bool AccessBook::Open(const std::optional<std::optional<int64_t>>& unlock, int64_t now)
{
    return unlock && (!*unlock || **unlock > now);
}

bool AccessBook::HasAccess(const std::optional<StoredAccount>& account, const CatalogueEpisode& episode,
                           int64_t now) const
{
    if (episode.free)
        return true;
    if (!account)
        return false;
    if (IsOpenBySubscription(account->id, episode.toonId))
        return true;
    auto unlocks = _store.Unlocks(account->id, episode.toonId);
    auto it = unlocks.find(episode.id);
    return it != unlocks.end() && Open(it->second, now);
}

bool AccessBook::IsOpenBySubscription(int accountId, int toonId) const
{
    const CatalogueToon* toon = _catalogue.FindToon(toonId);
    // Premium opens nothing in a title that is not marked for subscription, and an id missing from
    // the catalogue gives false.
    return toon != nullptr && toon->subscription && SubscriptionRecords::HasActivePremium(_store, accountId);
}

json AccessBook::ToonAccess(int accountId, const CatalogueToon& toon, int64_t now) const
{
    auto unlocks = _store.Unlocks(accountId, toon.id);
    const bool bySubscription = IsOpenBySubscription(accountId, toon.id);
    // A pass the title does not offer gives null. Otherwise the time goes out as text: with now =
    // 10000 and no earlier use it is "6400".
    auto passText = [&](const char* kind, bool enabled) -> json {
        if (!enabled)
            return nullptr;
        auto at = _store.PassAvailableAt(accountId, toon.id, kind);
        // A pass never used has been free for a while, so a client whose clock trails the
        // server's by a few seconds still sees it free.
        return std::to_string(at.value_or(now - 3600));
    };
    json episodes = json::array();
    for (int id : toon.episodeIds) {
        const CatalogueEpisode& episode = *_catalogue.FindEpisode(id);
        auto it = unlocks.find(id);
        // Kept as a nested optional so that Open can tell a missing unlock from one without an
        // end.
        std::optional<std::optional<int64_t>> unlock;
        if (it != unlocks.end())
            unlock = it->second;
        json entry{{"episode_id", id},
                   {"free", episode.free},
                   {"access", episode.free || bySubscription || Open(unlock, now)},
                   {"daily_pass", episode.dailyPass},
                   {"ad_pass", episode.adPass}};
        // Open has to come before `*unlock`, as it proves that the outer optional is filled. Free
        // episodes, unlocks without an end, expired ones and episodes open by subscription alone
        // report null.
        if (!episode.free && Open(unlock, now) && *unlock)
            entry["access_expires_at"] = std::to_string(**unlock);
        else
            entry["access_expires_at"] = nullptr;
        episodes.push_back(std::move(entry));
    }
    return json{{"episode_price", toon.episodePrice},
                {"subscription", toon.subscription},
                {"bulk_price", toon.bulkPrice},
                {"daily_pass", toon.dailyPass},
                {"daily_pass_episodes", toon.dailyPassEpisodes},
                {"daily_pass_cooldown", toon.dailyPassCooldown},
                {"daily_pass_ttl", toon.dailyPass ? json(toon.dailyPassTtl) : json(nullptr)},
                {"daily_pass_available_at", passText("daily_pass", toon.dailyPass)},
                {"ad_pass", toon.adPass},
                {"ad_pass_price", toon.adPassPrice},
                {"ad_pass_episodes", toon.adPassEpisodes},
                {"ad_pass_cooldown", toon.adPassCooldown},
                {"ad_pass_ttl", toon.adPass ? json(toon.adPassTtl) : json(nullptr)},
                {"ad_pass_available_at", passText("ad_pass", toon.adPass)},
                {"episodes", std::move(episodes)}};
}

json AccessBook::Balances(int accountId) const
{
    auto account = _store.FindAccount(accountId);
    return json{{"coinsBalance", account ? account->coins : 0}, {"adPassBalance", account ? account->adPassTokens : 0}};
}

json AccessBook::UnlockAnswer(int accountId, const CatalogueToon& toon, int64_t now) const
{
    return json{{"balances", Balances(accountId)}, {"toonAccessData", ToonAccess(accountId, toon, now)}};
}

json AccessBook::UnlockEpisode(int accountId, const CatalogueToon& toon, const CatalogueEpisode& episode,
                               const std::string& type, int64_t now)
{
    auto lock = _store.Lock(); // check and spend as one step
    std::optional<StoredAccount> account = _store.FindAccount(accountId);
    // This comes before `type` is looked at, so an open episode gets the normal answer even with
    // an unknown type.
    if (HasAccess(account, episode, now))
        return UnlockAnswer(accountId, toon, now);

    if (type == "coins") {
        if (!_store.Spend(accountId, toon.episodePrice, 0))
            throw ApiError(422, "Not enough coins to unlock this episode.");
        // Coins buy an unlock without an end; both passes below grant one that runs out.
        _store.Grant(accountId, toon.id, episode.id, std::nullopt);
    } else if (type == "daily_pass" || type == "ad_pass") {
        const bool daily = type == "daily_pass";
        // The title and the episode must both offer the pass.
        if (!(daily ? toon.dailyPass && episode.dailyPass : toon.adPass && episode.adPass))
            throw ApiError(422, "This episode cannot be unlocked with the " + type + ".");
        // The cooldown is kept per account, title and pass kind, so using the daily pass does not
        // delay the ad pass.
        auto availableAt = _store.PassAvailableAt(accountId, toon.id, type);
        if (availableAt && *availableAt > now)
            throw ApiError(422, "The " + type + " is not available yet.");
        // Tokens are spent after the other checks, so a refused pass costs nothing. The daily pass
        // skips the spend altogether.
        if (!daily && !_store.Spend(accountId, 0, toon.adPassPrice))
            throw ApiError(422, "Not enough ad-pass tokens to unlock this episode.");
        const int ttlHours = daily ? toon.dailyPassTtl : toon.adPassTtl;
        // The ttl is in hours and the cooldown below in seconds. A ttl of 3 ends at now + 10800;
        // the cast widens before the multiplication.
        _store.Grant(accountId, toon.id, episode.id, now + static_cast<int64_t>(ttlHours) * 3600);
        _store.SetPassAvailableAt(accountId, toon.id, type,
                                  now + (daily ? toon.dailyPassCooldown : toon.adPassCooldown));
    } else {
        throw ApiError(422, "Unknown unlock type '" + type + "'.");
    }
    return UnlockAnswer(accountId, toon, now);
}

json AccessBook::UnlockAll(int accountId, const CatalogueToon& toon, int64_t now)
{
    auto lock = _store.Lock();
    std::optional<StoredAccount> account = _store.FindAccount(accountId);
    bool anyLocked = false;
    for (int id : toon.episodeIds)
        anyLocked = anyLocked || !HasAccess(account, *_catalogue.FindEpisode(id), now);
    if (!anyLocked)
        return UnlockAnswer(accountId, toon, now);
    // A bulk price of zero or less means the title is not sold whole. A title that is already
    // fully open has been answered above.
    if (toon.bulkPrice <= 0)
        throw ApiError(422, "This title cannot be unlocked at once.");
    if (!_store.Spend(accountId, toon.bulkPrice, 0))
        throw ApiError(422, "Not enough coins to unlock every episode.");
    // Episodes open through a running pass get an unlock without an end too; free ones need no
    // record.
    for (int id : toon.episodeIds)
        if (!_catalogue.FindEpisode(id)->free)
            _store.Grant(accountId, toon.id, id, std::nullopt);
    return UnlockAnswer(accountId, toon, now);
}

} // namespace Quillora::DevServer
