#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Quillora::DevServer {

struct StoredAccount {
    int id = 0;
    std::string ghostId;
    bool isGhost = true;
    std::string name;
    std::string email;
    std::string avatarUrl;
    std::string locale;
    int64_t createdAt = 0;
    int64_t checkedInAt = 0;
    int coins = 0;
    int adPassTokens = 0;
};

struct StoredSocialAccount {
    int userId = 0;
    std::string provider;
    std::string providerUserId;
    std::string name;
    std::string email;
    int64_t linkedAt = 0;
};

struct StoredProgress {
    int toonId = 0;
    int episodeId = 0;
    int currentPosition = 0;
    int maxPosition = 0;
    bool isFinished = false;
    std::optional<int64_t> finishedAt;
    int64_t updatedAt = 0;
};

// An order at the local stand-in of the phone store: state "purchased", "pending" or "failed".
struct StoredOrder {
    std::string id;
    std::string user;
    std::string productId;
    std::string purchaseToken;
    std::string tag;
    std::string state;
    bool finished = false;
    int64_t createdAt = 0;
};

struct StoredMark {
    int toonId = 0;
    int64_t createdAt = 0;
};

// Per-account state in SQLite. Every statement is prepared with bound parameters. One
// connection serves all server threads, guarded by one lock; `Lock()` lets a caller make
// a read-check-write sequence (an unlock) atomic.
class Store {
public:
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(_mutex); }

    // Accounts and tokens.
    StoredAccount CreateAccount(const std::string& ghostId, bool isGhost, int coins, int adPassTokens);
    std::optional<StoredAccount> FindAccount(int id);
    std::optional<StoredAccount> FindGhostByDevice(const std::string& ghostId);
    std::optional<StoredAccount> AccountByToken(const std::string& token);
    std::string IssueToken(int accountId);
    void DeleteAccount(int accountId);
    void CheckIn(int accountId, int64_t now);
    void SetEmail(int accountId, const std::string& email);
    void SetProfile(int accountId, bool isGhost, const std::string& name, const std::string& email);
    void SetAvatar(int accountId, const std::string& avatarUrl);

    std::optional<int> AccountBySocial(const std::string& provider, const std::string& providerUserId);
    void LinkSocial(int accountId, const StoredSocialAccount& social);
    std::vector<StoredSocialAccount> SocialAccounts(int accountId);

    // Balances: `Spend` deducts only when both amounts are covered.
    bool Spend(int accountId, int coins, int adPassTokens);
    void Credit(int accountId, int coins, int adPassTokens);

    // Likes ("like") and favourites ("favorite").
    void SetMark(int accountId, int toonId, const std::string& kind, bool on, int64_t now);
    std::vector<StoredMark> Marks(int accountId, const std::string& kind);
    std::map<int, int> MarkCounts(const std::string& kind);

    // Reading progress.
    void SaveProgress(int accountId, const StoredProgress& progress);
    std::vector<StoredProgress> Progress(int accountId, std::optional<int> toonId);

    // Episode access: episode id -> expiry (none for permanent access).
    std::map<int, std::optional<int64_t>> Unlocks(int accountId, int toonId);
    std::vector<std::pair<int, int64_t>> ExpiringUnlocks(int accountId, int64_t now); // (toon, earliest expiry)
    void Grant(int accountId, int toonId, int episodeId, std::optional<int64_t> expiresAt);
    std::optional<int64_t> PassAvailableAt(int accountId, int toonId, const std::string& kind);
    void SetPassAvailableAt(int accountId, int toonId, const std::string& kind, int64_t at);

    // A rewarded ad is credited once per reward id; false when it was already claimed.
    // The ad network's server callback: the reward of `guid` was granted to the account; false
    // when it was reported before.
    bool ReportAdReward(const std::string& guid, int accountId, const std::string& placement, int64_t now);
    bool IsAdRewardReported(const std::string& guid, int accountId);
    bool ClaimAdReward(const std::string& guid, int accountId, int64_t now);

    void AddConsent(int accountId, int documentId, int64_t now);
    std::vector<std::pair<int, int64_t>> Consents(int accountId);

    std::optional<std::string> Setting(const std::string& key);
    void SetSetting(const std::string& key, const std::string& value);

    // Store orders, kept per store user.
    StoredOrder CreateOrder(const std::string& user, const std::string& productId, const std::string& tag,
                            const std::string& state, int64_t now);
    std::optional<StoredOrder> FindOrder(const std::string& id);
    std::vector<StoredOrder> Orders(const std::string& user);
    // False when the order was finished before.
    bool FinishOrder(const std::string& id);
    void SetOrderState(const std::string& id, const std::string& state);

    // Drops every account and all per-account state (settings stay).
    void Reset();

private:
    void Exec(const char* sql);

    sqlite3* _db = nullptr;
    // Every title list reads the counts; preparing the query costs more than running it.
    sqlite3_stmt* _markCounts = nullptr;
    std::recursive_mutex _mutex;
};

} // namespace Quillora::DevServer
