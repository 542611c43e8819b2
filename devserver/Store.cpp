/*
 * Keeps accounts and what belongs to them, plus settings and store orders, in one SQLite database.
 * A typical method takes the recursive lock, binds its arguments into a Statement, steps it and
 * copies the rows into plain values, so nothing handed back points into SQLite. The lock covers
 * more than the query itself: the last row id, the change count and the kept count query belong to
 * the shared connection and must be used before another thread gets in. A prepare, bind or step
 * that fails throws std::runtime_error.
 */
#include "devserver/Store.h"

#include <ctime>
#include <random>
#include <stdexcept>

#include <sqlite3.h>

namespace Quillora::DevServer {

namespace {

// Owns or borrows one prepared statement for the length of a scope. An unnamed Statement ends with
// its full expression, which is enough for a write; a query needs a named one so that its rows can
// be read after Step.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        // If this throws, the destructor does not run, but a failed prepare leaves the handle
        // null, so there is nothing to finalize.
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("Unable to prepare statement: ") + sqlite3_errmsg(db));
    }
    // Borrows `kept`, preparing it on first use; it is reset for the next use, not finalized.
    Statement(sqlite3* db, const char* sql, sqlite3_stmt*& kept) : _kept(true)
    {
        // Later calls find `kept` filled and ignore `sql`, so each slot must go with one fixed
        // query text. The persistent flag tells SQLite that the statement will live long.
        if (!kept && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("Unable to prepare statement: ") + sqlite3_errmsg(db));
        _stmt = kept;
    }
    ~Statement()
    {
        if (!_kept) {
            sqlite3_finalize(_stmt);
            return;
        }
        // The reset ends a read that a half-stepped query would hold open. Bound values survive a
        // reset, so they are cleared separately.
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }
    // A copy would finalize the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, int64_t v) { return Check(sqlite3_bind_int64(_stmt, i, v)); }
    Statement& Bind(int i, int v) { return Check(sqlite3_bind_int64(_stmt, i, v)); }
    Statement& Bind(int i, const std::string& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary string may be
        // bound, as CreateOrder does with its fresh token.
        return Check(sqlite3_bind_text(_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    // An empty optional becomes SQL NULL, which is how a permanent unlock or a missing finish time
    // is stored.
    Statement& Bind(int i, std::optional<int64_t> v) { return v ? Bind(i, *v) : Check(sqlite3_bind_null(_stmt, i)); }

    template <typename... Args>
    Statement& BindAll(const Args&... args)
    {
        // SQLite numbers parameters from 1 and the comma fold runs left to right, so the arguments
        // must follow the order of the question marks: BindAll(now, accountId) binds now to 1 and
        // accountId to 2.
        int i = 1;
        (Bind(i++, args), ...);
        return *this;
    }

    // True while a row is available.
    bool Step()
    {
        // A write takes effect here, not when it is prepared or bound, so a statement that is
        // never stepped changes nothing.
        int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("Unable to run statement: ") +
                                     sqlite3_errmsg(sqlite3_db_handle(_stmt)));
        return false;
    }
    int64_t Int(int col) const { return sqlite3_column_int64(_stmt, col); }
    bool IsNull(int col) const { return sqlite3_column_type(_stmt, col) == SQLITE_NULL; }
    std::string Text(int col) const
    {
        // The text is copied because SQLite's buffer does not outlive the next step or reset. NULL
        // comes back as an empty string; use IsNull where the difference matters.
        const unsigned char* text = sqlite3_column_text(_stmt, col);
        return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    }

private:
    Statement& Check(int rc)
    {
        if (rc != SQLITE_OK)
            throw std::runtime_error("Unable to bind a statement parameter");
        return *this;
    }
    sqlite3_stmt* _stmt = nullptr;
    bool _kept = false;
};

// Run on each open. IF NOT EXISTS leaves existing tables and their rows alone, so a column added
// here does not reach a database made earlier. The primary keys carry rules that the methods lean
// on: for a key already present, INSERT OR IGNORE keeps the old row and INSERT OR REPLACE puts the
// new one in its place.
const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT, ghost_id TEXT, is_ghost INTEGER NOT NULL, name TEXT, email TEXT,
  avatar_url TEXT, locale TEXT, created_at INTEGER, checked_in_at INTEGER, coins INTEGER NOT NULL,
  ad_pass_tokens INTEGER NOT NULL, deleted INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, account_id INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS social_accounts (
  account_id INTEGER NOT NULL, provider TEXT NOT NULL, provider_user_id TEXT NOT NULL, name TEXT, email TEXT,
  linked_at INTEGER, PRIMARY KEY (provider, provider_user_id));
CREATE TABLE IF NOT EXISTS marks (
  account_id INTEGER NOT NULL, toon_id INTEGER NOT NULL, kind TEXT NOT NULL, created_at INTEGER,
  PRIMARY KEY (account_id, toon_id, kind));
CREATE TABLE IF NOT EXISTS progress (
  account_id INTEGER NOT NULL, toon_id INTEGER NOT NULL, episode_id INTEGER NOT NULL, current_position INTEGER,
  max_position INTEGER, is_finished INTEGER, finished_at INTEGER, updated_at INTEGER,
  PRIMARY KEY (account_id, episode_id));
CREATE TABLE IF NOT EXISTS unlocks (
  account_id INTEGER NOT NULL, toon_id INTEGER NOT NULL, episode_id INTEGER NOT NULL, expires_at INTEGER,
  PRIMARY KEY (account_id, episode_id));
CREATE TABLE IF NOT EXISTS passes (
  account_id INTEGER NOT NULL, toon_id INTEGER NOT NULL, kind TEXT NOT NULL, available_at INTEGER,
  PRIMARY KEY (account_id, toon_id, kind));
CREATE TABLE IF NOT EXISTS ad_rewards (guid TEXT PRIMARY KEY, account_id INTEGER, created_at INTEGER);
CREATE TABLE IF NOT EXISTS ad_reward_reports (
  guid TEXT PRIMARY KEY, account_id INTEGER NOT NULL, placement TEXT, created_at INTEGER);
CREATE TABLE IF NOT EXISTS consents (
  account_id INTEGER NOT NULL, document_id INTEGER NOT NULL, created_at INTEGER, PRIMARY KEY (account_id, document_id));
CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS store_orders (id INTEGER PRIMARY KEY AUTOINCREMENT, user TEXT NOT NULL, product_id TEXT, purchase_token TEXT, tag TEXT, state TEXT, finished INTEGER DEFAULT 0, created_at INTEGER);
)sql";

std::string RandomToken()
{
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 48; ++i)
        token += hex[engine() % 16];
    return token;
}

// Reads by position, so the indexes must match AccountColumns. NULL numbers become 0 and NULL text
// becomes empty.
StoredAccount ReadAccount(const Statement& s)
{
    StoredAccount a;
    a.id = static_cast<int>(s.Int(0));
    a.ghostId = s.Text(1);
    a.isGhost = s.Int(2) != 0;
    a.name = s.Text(3);
    a.email = s.Text(4);
    a.avatarUrl = s.Text(5);
    a.locale = s.Text(6);
    a.createdAt = s.Int(7);
    a.checkedInAt = s.Int(8);
    a.coins = static_cast<int>(s.Int(9));
    a.adPassTokens = static_cast<int>(s.Int(10));
    return a;
}

// The prefix obliges each clause passed to SelectAccount to alias the accounts table as `a`.
constexpr const char* AccountColumns =
    "a.id, a.ghost_id, a.is_ghost, a.name, a.email, a.avatar_url, a.locale, a.created_at, a.checked_in_at, a.coins, "
    "a.ad_pass_tokens";

// The live account the clause (FROM ... WHERE ..., one parameter) finds first.
template <typename Key>
std::optional<StoredAccount> SelectAccount(sqlite3* db, const char* fromWhere, const Key& key)
{
    // Only fixed clauses are joined into the SQL text; the caller's value goes in through the
    // single parameter. One step is taken, so when several rows match, the clause's ORDER BY
    // decides which one is returned.
    Statement s(db, (std::string("SELECT ") + AccountColumns + " " + fromWhere).c_str());
    s.BindAll(key);
    if (!s.Step())
        return std::nullopt;
    return ReadAccount(s);
}

} // namespace

Store::Store(const std::string& path)
{
    // A failed open usually still yields a handle that holds the error message, so the message is
    // copied out before the handle is closed.
    if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("Unable to open database " + path + ": " + message);
    }
    // Waits up to 2000 ms for a lock held by another connection before giving up. It is set first
    // so that the statements below get it too.
    sqlite3_busy_timeout(_db, 2000);
    Exec("PRAGMA journal_mode=WAL;");
    Exec(Schema);
}

Store::~Store()
{
    // The kept statement must go first, since sqlite3_close refuses to close a connection with
    // open statements. If MarkCounts never ran, the pointer is null and finalize does nothing.
    sqlite3_finalize(_markCounts);
    sqlite3_close(_db);
}

// For SQL without parameters or result rows. It takes no lock itself: Reset already holds it, and
// the constructor runs before the object can be shared.
void Store::Exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the error text, so it is copied and then freed before the throw.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("Unable to run SQL: " + message);
    }
}

StoredAccount Store::CreateAccount(const std::string& ghostId, bool isGhost, int coins, int adPassTokens)
{
    // The insert and the reading of its row id must share one lock, or another thread's insert
    // could supply the id. FindAccount locks again, which the recursive mutex allows, and finds
    // the row because deleted defaults to 0.
    auto lock = Lock();
    const int64_t now = static_cast<int64_t>(time(nullptr));
    Statement(_db, "INSERT INTO accounts (ghost_id, is_ghost, name, email, avatar_url, locale, created_at, "
                   "checked_in_at, coins, ad_pass_tokens) VALUES (?, ?, '', '', '', 'en', ?, ?, ?, ?)")
        .BindAll(ghostId, isGhost ? 1 : 0, now, now, coins, adPassTokens)
        .Step();
    return *FindAccount(static_cast<int>(sqlite3_last_insert_rowid(_db)));
}

std::optional<StoredAccount> Store::FindAccount(int id)
{
    auto lock = Lock();
    return SelectAccount(_db, "FROM accounts a WHERE a.id = ? AND a.deleted = 0", id);
}

std::optional<StoredAccount> Store::FindGhostByDevice(const std::string& ghostId)
{
    auto lock = Lock();
    // A device may have several ghost rows; the highest id, which is the newest, wins. Once
    // SetProfile clears is_ghost, the account is no longer found here.
    return SelectAccount(
        _db, "FROM accounts a WHERE a.ghost_id = ? AND a.is_ghost = 1 AND a.deleted = 0 ORDER BY a.id DESC", ghostId);
}

std::optional<StoredAccount> Store::AccountByToken(const std::string& token)
{
    auto lock = Lock();
    // An unknown token and a token of a deleted account look the same to the caller: both give
    // none, which OptionalAccount turns into a 401.
    return SelectAccount(
        _db, "FROM tokens t JOIN accounts a ON a.id = t.account_id WHERE t.token = ? AND a.deleted = 0", token);
}

std::string Store::IssueToken(int accountId)
{
    auto lock = Lock();
    std::string token = RandomToken();
    Statement(_db, "INSERT INTO tokens (token, account_id) VALUES (?, ?)").BindAll(token, accountId).Step();
    return token;
}

void Store::DeleteAccount(int accountId)
{
    auto lock = Lock();
    // The account row is only flagged, so its marks and progress remain and MarkCounts has to
    // filter them out. Tokens and social links are really removed, which ends the account's logins
    // and leaves the social identity free to be linked again.
    Statement(_db, "UPDATE accounts SET deleted = 1 WHERE id = ?").BindAll(accountId).Step();
    Statement(_db, "DELETE FROM tokens WHERE account_id = ?").BindAll(accountId).Step();
    Statement(_db, "DELETE FROM social_accounts WHERE account_id = ?").BindAll(accountId).Step();
}

void Store::CheckIn(int accountId, int64_t now)
{
    auto lock = Lock();
    Statement(_db, "UPDATE accounts SET checked_in_at = ? WHERE id = ?").BindAll(now, accountId).Step();
}

void Store::SetEmail(int accountId, const std::string& email)
{
    auto lock = Lock();
    Statement(_db, "UPDATE accounts SET email = ? WHERE id = ?").BindAll(email, accountId).Step();
}

void Store::SetProfile(int accountId, bool isGhost, const std::string& name, const std::string& email)
{
    auto lock = Lock();
    Statement(_db, "UPDATE accounts SET is_ghost = ?, name = ?, email = ? WHERE id = ?")
        .BindAll(isGhost ? 1 : 0, name, email, accountId)
        .Step();
}

void Store::SetAvatar(int accountId, const std::string& avatarUrl)
{
    auto lock = Lock();
    Statement(_db, "UPDATE accounts SET avatar_url = ? WHERE id = ?").BindAll(avatarUrl, accountId).Step();
}

std::optional<int> Store::AccountBySocial(const std::string& provider, const std::string& providerUserId)
{
    auto lock = Lock();
    Statement s(_db, "SELECT s.account_id FROM social_accounts s JOIN accounts a ON a.id = s.account_id "
                     "WHERE s.provider = ? AND s.provider_user_id = ? AND a.deleted = 0");
    s.BindAll(provider, providerUserId);
    if (!s.Step())
        return std::nullopt;
    return static_cast<int>(s.Int(0));
}

void Store::LinkSocial(int accountId, const StoredSocialAccount& social)
{
    auto lock = Lock();
    // The key is the provider with its user id, not the account, so linking an identity that
    // another account holds moves it to this one. The owner is taken from accountId; social.userId
    // is not read.
    Statement(_db,
              "INSERT OR REPLACE INTO social_accounts (account_id, provider, provider_user_id, name, email, linked_at) "
              "VALUES (?, ?, ?, ?, ?, ?)")
        .BindAll(accountId, social.provider, social.providerUserId, social.name, social.email, social.linkedAt)
        .Step();
}

std::vector<StoredSocialAccount> Store::SocialAccounts(int accountId)
{
    auto lock = Lock();
    Statement s(_db, "SELECT provider, provider_user_id, name, email, linked_at FROM social_accounts "
                     "WHERE account_id = ? ORDER BY linked_at");
    s.BindAll(accountId);
    std::vector<StoredSocialAccount> result;
    while (s.Step())
        result.push_back({accountId, s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4)});
    return result;
}

bool Store::Spend(int accountId, int coins, int adPassTokens)
{
    auto lock = Lock();
    // Check and deduction are one UPDATE, so a balance cannot change between them. With 30 coins,
    // spending 20 leaves 10 and returns true; spending 20 again fails the test 10 >= 20, changes
    // no row and returns false. If either balance is short, neither is touched.
    Statement s(_db, "UPDATE accounts SET coins = coins - ?, ad_pass_tokens = ad_pass_tokens - ? "
                     "WHERE id = ? AND coins >= ? AND ad_pass_tokens >= ?");
    s.BindAll(coins, adPassTokens, accountId, coins, adPassTokens).Step();
    return sqlite3_changes(_db) == 1;
}

void Store::Credit(int accountId, int coins, int adPassTokens)
{
    auto lock = Lock();
    Statement(_db, "UPDATE accounts SET coins = coins + ?, ad_pass_tokens = ad_pass_tokens + ? WHERE id = ?")
        .BindAll(coins, adPassTokens, accountId)
        .Step();
}

void Store::SetMark(int accountId, int toonId, const std::string& kind, bool on, int64_t now)
{
    auto lock = Lock();
    // Both directions can be repeated: setting a mark again keeps its first created_at, and
    // removing an absent one does nothing.
    if (on)
        Statement(_db, "INSERT OR IGNORE INTO marks (account_id, toon_id, kind, created_at) VALUES (?, ?, ?, ?)")
            .BindAll(accountId, toonId, kind, now)
            .Step();
    else
        Statement(_db, "DELETE FROM marks WHERE account_id = ? AND toon_id = ? AND kind = ?")
            .BindAll(accountId, toonId, kind)
            .Step();
}

std::vector<StoredMark> Store::Marks(int accountId, const std::string& kind)
{
    auto lock = Lock();
    // Newest first; toon_id breaks ties, so marks with equal times keep a steady order.
    Statement s(_db, "SELECT toon_id, created_at FROM marks WHERE account_id = ? AND kind = ? "
                     "ORDER BY created_at DESC, toon_id");
    s.BindAll(accountId, kind);
    std::vector<StoredMark> result;
    while (s.Step())
        result.push_back({static_cast<int>(s.Int(0)), s.Int(1)});
    return result;
}

std::map<int, int> Store::MarkCounts(const std::string& kind)
{
    // The kept statement is shared between threads, so the lock must outlast its use. Locals are
    // destroyed in reverse order, which resets the statement before the lock is released; keep the
    // lock declared first.
    auto lock = Lock();
    // The join drops marks of deleted accounts. A toon without marks has no entry in the result,
    // rather than a zero.
    Statement s(_db,
                "SELECT m.toon_id, COUNT(*) FROM marks m JOIN accounts a ON a.id = m.account_id "
                "WHERE m.kind = ? AND a.deleted = 0 GROUP BY m.toon_id",
                _markCounts);
    s.BindAll(kind);
    std::map<int, int> result;
    while (s.Step())
        result[static_cast<int>(s.Int(0))] = static_cast<int>(s.Int(1));
    return result;
}

void Store::SaveProgress(int accountId, const StoredProgress& p)
{
    auto lock = Lock();
    // Replaces the whole row for this account and episode. Nothing is merged with the old row, so
    // a caller that wants to keep an earlier maxPosition or finishedAt must pass it in again.
    Statement(_db, "INSERT OR REPLACE INTO progress (account_id, toon_id, episode_id, current_position, max_position, "
                   "is_finished, finished_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .BindAll(accountId, p.toonId, p.episodeId, p.currentPosition, p.maxPosition, p.isFinished ? 1 : 0, p.finishedAt,
                 p.updatedAt)
        .Step();
}

std::vector<StoredProgress> Store::Progress(int accountId, std::optional<int> toonId)
{
    auto lock = Lock();
    // The toon is bound to two parameters. Without a toon the IS NULL test holds and the account's
    // rows all pass; with toon 7 only rows whose toon_id is 7 do.
    Statement s(_db, "SELECT toon_id, episode_id, current_position, max_position, is_finished, finished_at, updated_at "
                     "FROM progress WHERE account_id = ? AND (? IS NULL OR toon_id = ?) ORDER BY episode_id");
    std::optional<int64_t> toon;
    if (toonId)
        toon = *toonId;
    s.BindAll(accountId, toon, toon);
    std::vector<StoredProgress> result;
    while (s.Step()) {
        StoredProgress p;
        p.toonId = static_cast<int>(s.Int(0));
        p.episodeId = static_cast<int>(s.Int(1));
        p.currentPosition = static_cast<int>(s.Int(2));
        p.maxPosition = static_cast<int>(s.Int(3));
        p.isFinished = s.Int(4) != 0;
        // Int would read NULL as 0, which looks like a real time, so the unset case is tested
        // first.
        if (!s.IsNull(5))
            p.finishedAt = s.Int(5);
        p.updatedAt = s.Int(6);
        result.push_back(p);
    }
    return result;
}

std::map<int, std::optional<int64_t>> Store::Unlocks(int accountId, int toonId)
{
    auto lock = Lock();
    Statement s(_db, "SELECT episode_id, expires_at FROM unlocks WHERE account_id = ? AND toon_id = ?");
    s.BindAll(accountId, toonId);
    std::map<int, std::optional<int64_t>> result;
    // Expired entries are returned too, so the caller must compare the expiry with the current
    // time. A key with an empty value means permanent access, while a missing key means that
    // nothing was granted.
    while (s.Step())
        result[static_cast<int>(s.Int(0))] = s.IsNull(1) ? std::nullopt : std::optional<int64_t>(s.Int(1));
    return result;
}

std::vector<std::pair<int, int64_t>> Store::ExpiringUnlocks(int accountId, int64_t now)
{
    auto lock = Lock();
    // Permanent unlocks drop out because comparing NULL with a number is never true in SQL. For
    // one toon with expiries 100, 500 and 900 and now = 200, the result is 500. An unlock that
    // expires exactly at now is already left out.
    Statement s(_db, "SELECT toon_id, MIN(expires_at) FROM unlocks WHERE account_id = ? AND expires_at > ? "
                     "GROUP BY toon_id");
    s.BindAll(accountId, now);
    std::vector<std::pair<int, int64_t>> result;
    while (s.Step())
        result.emplace_back(static_cast<int>(s.Int(0)), s.Int(1));
    return result;
}

void Store::Grant(int accountId, int toonId, int episodeId, std::optional<int64_t> expiresAt)
{
    auto lock = Lock();
    // The new expiry replaces the old one, whichever is later, so a timed grant over a permanent
    // one makes it timed. Callers should look at Unlocks first, under the same Lock().
    Statement(_db, "INSERT OR REPLACE INTO unlocks (account_id, toon_id, episode_id, expires_at) VALUES (?, ?, ?, ?)")
        .BindAll(accountId, toonId, episodeId, expiresAt)
        .Step();
}

std::optional<int64_t> Store::PassAvailableAt(int accountId, int toonId, const std::string& kind)
{
    auto lock = Lock();
    Statement s(_db, "SELECT available_at FROM passes WHERE account_id = ? AND toon_id = ? AND kind = ?");
    s.BindAll(accountId, toonId, kind);
    // None means that no time was ever stored for this account, toon and kind, which differs from
    // a stored time that has passed.
    if (!s.Step())
        return std::nullopt;
    return s.Int(0);
}

void Store::SetPassAvailableAt(int accountId, int toonId, const std::string& kind, int64_t at)
{
    auto lock = Lock();
    Statement(_db, "INSERT OR REPLACE INTO passes (account_id, toon_id, kind, available_at) VALUES (?, ?, ?, ?)")
        .BindAll(accountId, toonId, kind, at)
        .Step();
}

bool Store::ReportAdReward(const std::string& guid, int accountId, const std::string& placement, int64_t now)
{
    auto lock = Lock();
    // guid alone is the key, so a repeated report is ignored whichever account it names, and the
    // change count is then 0.
    Statement(_db,
              "INSERT OR IGNORE INTO ad_reward_reports (guid, account_id, placement, created_at) VALUES (?, ?, ?, ?)")
        .BindAll(guid, accountId, placement, now)
        .Step();
    return sqlite3_changes(_db) == 1;
}

bool Store::IsAdRewardReported(const std::string& guid, int accountId)
{
    auto lock = Lock();
    // The account must match as well: a report made for another account does not count.
    Statement query(_db, "SELECT 1 FROM ad_reward_reports WHERE guid = ? AND account_id = ?");
    query.BindAll(guid, accountId);
    return query.Step();
}

bool Store::ClaimAdReward(const std::string& guid, int accountId, int64_t now)
{
    auto lock = Lock();
    // The first insert of a guid changes one row and returns true; later ones change none and
    // return false, even from another account. This neither adds to a balance nor looks at the
    // reports, which are separate calls.
    Statement(_db, "INSERT OR IGNORE INTO ad_rewards (guid, account_id, created_at) VALUES (?, ?, ?)")
        .BindAll(guid, accountId, now)
        .Step();
    return sqlite3_changes(_db) == 1;
}

void Store::AddConsent(int accountId, int documentId, int64_t now)
{
    auto lock = Lock();
    // Consenting again keeps the time of the first consent.
    Statement(_db, "INSERT OR IGNORE INTO consents (account_id, document_id, created_at) VALUES (?, ?, ?)")
        .BindAll(accountId, documentId, now)
        .Step();
}

std::vector<std::pair<int, int64_t>> Store::Consents(int accountId)
{
    auto lock = Lock();
    Statement s(_db, "SELECT document_id, created_at FROM consents WHERE account_id = ? ORDER BY document_id");
    s.BindAll(accountId);
    std::vector<std::pair<int, int64_t>> result;
    while (s.Step())
        result.emplace_back(static_cast<int>(s.Int(0)), s.Int(1));
    return result;
}

std::optional<std::string> Store::Setting(const std::string& key)
{
    auto lock = Lock();
    Statement s(_db, "SELECT value FROM settings WHERE key = ?");
    s.BindAll(key);
    // None only when the key is missing; a stored empty value comes back as a present, empty
    // string.
    if (!s.Step())
        return std::nullopt;
    return s.Text(0);
}

void Store::SetSetting(const std::string& key, const std::string& value)
{
    auto lock = Lock();
    Statement(_db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)").BindAll(key, value).Step();
}

namespace {

// ReadOrder picks these by position, so a change of order here has to be made there too.
constexpr const char* OrderColumns = "id, user, product_id, purchase_token, tag, state, finished, created_at";

StoredOrder ReadOrder(const Statement& s)
{
    // The id seen by callers is the row number behind a prefix: row 12 becomes "GPA.12", which
    // OrderNumber turns back.
    return StoredOrder{"GPA." + std::to_string(s.Int(0)),
                       s.Text(1),
                       s.Text(2),
                       s.Text(3),
                       s.Text(4),
                       s.Text(5),
                       s.Int(6) != 0,
                       s.Int(7)};
}

// "GPA.12" -> 12; none for any other text.
std::optional<int64_t> OrderNumber(const std::string& id)
{
    // Size 4 is the bare prefix. The limit of 22 leaves at most 18 digits, and 999999999999999999
    // still fits in int64_t, so stoll below cannot overflow.
    if (id.rfind("GPA.", 0) != 0 || id.size() == 4 || id.size() > 22)
        return std::nullopt;
    // Checked by hand because stoll would accept a sign, leading spaces or trailing text, reading
    // "GPA.12x" as 12.
    for (std::size_t i = 4; i < id.size(); ++i)
        if (id[i] < '0' || id[i] > '9')
            return std::nullopt;
    return std::stoll(id.substr(4));
}

} // namespace

StoredOrder Store::CreateOrder(const std::string& user, const std::string& productId, const std::string& tag,
                               const std::string& state, int64_t now)
{
    auto lock = Lock();
    // finished is not listed and takes its default 0. As in CreateAccount, the lock must span the
    // insert and the row id read.
    Statement(_db, "INSERT INTO store_orders (user, product_id, purchase_token, tag, state, created_at) "
                   "VALUES (?, ?, ?, ?, ?, ?)")
        .BindAll(user, productId, RandomToken(), tag, state, now)
        .Step();
    return *FindOrder("GPA." + std::to_string(sqlite3_last_insert_rowid(_db)));
}

std::optional<StoredOrder> Store::FindOrder(const std::string& id)
{
    const std::optional<int64_t> number = OrderNumber(id);
    // A malformed id is treated as an unknown order, without touching the database.
    if (!number)
        return std::nullopt;
    auto lock = Lock();
    Statement s(_db, (std::string("SELECT ") + OrderColumns + " FROM store_orders WHERE id = ?").c_str());
    s.BindAll(*number);
    if (!s.Step())
        return std::nullopt;
    return ReadOrder(s);
}

std::vector<StoredOrder> Store::Orders(const std::string& user)
{
    auto lock = Lock();
    Statement s(_db, (std::string("SELECT ") + OrderColumns + " FROM store_orders WHERE user = ? ORDER BY id").c_str());
    s.BindAll(user);
    std::vector<StoredOrder> orders;
    while (s.Step())
        orders.push_back(ReadOrder(s));
    return orders;
}

bool Store::FinishOrder(const std::string& id)
{
    const std::optional<int64_t> number = OrderNumber(id);
    if (!number)
        return false;
    auto lock = Lock();
    // The finished = 0 test lets only the first call for an order change a row, so one caller
    // alone gets true. An unknown or malformed id also gives false.
    Statement(_db, "UPDATE store_orders SET finished = 1 WHERE id = ? AND finished = 0").BindAll(*number).Step();
    return sqlite3_changes(_db) > 0;
}

void Store::SetOrderState(const std::string& id, const std::string& state)
{
    // A malformed or unknown id is ignored without an error, so a caller that needs to know must
    // use FindOrder.
    if (const std::optional<int64_t> number = OrderNumber(id)) {
        auto lock = Lock();
        Statement(_db, "UPDATE store_orders SET state = ? WHERE id = ?").BindAll(state, *number).Step();
    }
}

void Store::Reset()
{
    auto lock = Lock();
    // Orders stay as well, being kept by store user and not by account. AUTOINCREMENT remembers
    // the highest id used even after the rows are gone, so new accounts do not reuse old ids, and
    // a leftover setting such as "mailer.12" does not fall to a new account.
    Exec(
        "DELETE FROM accounts; DELETE FROM tokens; DELETE FROM social_accounts; DELETE FROM marks; "
        "DELETE FROM progress; DELETE FROM unlocks; DELETE FROM passes; DELETE FROM ad_rewards; DELETE FROM ad_reward_reports; DELETE FROM consents;");
}

} // namespace Quillora::DevServer
