/*
 * Passes an account id along chains of generated keys and answers the community requests that
 * present them. A content account gets a redirect token, /ugmc/redirect trades it for a hop code,
 * and /_signin trades that for a session kept in a cookie, which SendPage reads back. Apart from
 * this chain, generateToken turns a content access token into a community token, which the API
 * handlers look up through RequireCommunityAccount. The four key maps and the counter are shared
 * by the handlers and used under _mutex. Refusals are thrown as ApiError, and the lock guards
 * release the mutex on the way out.
 */
#include "devserver/CommunityRoutes.h"

#include <array>
#include <cctype>
#include <random>

#include "devserver/ApiError.h"
#include "devserver/HttpHelpers.h"

namespace Quillora::DevServer {

using nlohmann::json;
using H = HttpHelpers;
using Req = httplib::Request;
using Res = httplib::Response;

namespace {

// BotsOf takes up to four neighbouring entries, wrapping at the end, so with at least four
// different names no two bots of a group share one.
constexpr std::array<const char*, 6> BotNames{"Captain Rook",   "Ivy Lantern", "Professor Quill",
                                              "Moss the Golem", "Nova Vance",  "Sable Fox"};
constexpr std::array<const char*, 4> GenderNames{"Male", "Female", "NonBinary", "Alien"};

// FNV-1a: the same bots for a story group on every run and every platform.
uint64_t StableHash(std::string_view text)
{
    uint64_t hash = 1469598103934665603ull;
    // Unsigned bytes keep values above 0x7F from sign-extending into the hash, which would make
    // the result depend on the platform's char. The multiplication wraps modulo 2^64.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Splits the header at semicolons and returns what follows the first matching name: for "a=1;
// ugmc_session=ss-4-77" the second round strips the space and gives "ss-4-77". A missing header, a
// missing name and an empty value all give an empty string.
std::string CookieValue(const Req& req, std::string_view name)
{
    const std::string cookies = req.get_header_value("Cookie");
    size_t at = 0;
    while (at < cookies.size()) {
        size_t end = cookies.find(';', at);
        if (end == std::string::npos)
            end = cookies.size();
        std::string pair = cookies.substr(at, end - at);
        const size_t start = pair.find_first_not_of(' ');
        pair = start == std::string::npos ? "" : pair.substr(start);
        // The length test comes first so that pair[name.size()] exists. The equals sign must
        // follow directly, so a longer cookie name that begins with the wanted one doesn't match.
        if (pair.size() > name.size() && pair.compare(0, name.size(), name) == 0 && pair[name.size()] == '=')
            return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

// Only a path below the root: "//host" or an address would send the browser elsewhere.
bool IsLocalPath(const std::string& path)
{
    // Browsers read a backslash here like a second slash, so both are refused. The size test lets
    // the bare "/" through before path[1] is looked at.
    return !path.empty() && path[0] == '/' && (path.size() == 1 || (path[1] != '/' && path[1] != '\\'));
}

std::string HtmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

CommunityRoutes::CommunityRoutes(ServerContext& context, std::function<std::string()> communityBaseUrl)
    : _context(context), _communityBaseUrl(std::move(communityBaseUrl))
{
}

// The counter makes a key differ from all earlier ones even if the random part repeats. It is a
// plain member, so callers hold _mutex; the engine is per thread and needs no lock.
std::string CommunityRoutes::NewSecret(std::string_view prefix)
{
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    return std::string(prefix) + std::to_string(++_counter) + "-" + std::to_string(engine() % 1000000000000ull);
}

// One lock covers the four maps, so no request sees some keys forgotten and others still valid.
// The counter runs on, so later keys can't equal those from before the reset.
void CommunityRoutes::Reset()
{
    std::lock_guard lock(_mutex);
    _communityTokens.clear();
    _redirectTokens.clear();
    _hopCodes.clear();
    _sessions.clear();
}

void CommunityRoutes::RegisterContent(httplib::Server& server)
{
    server.Get("/api/v2/ugmc/auth-token", ServerContext::Handle([this](const Req& req, Res& res) {
                   const StoredAccount account = _context.RequireAccount(req);
                   std::string token;
                   {
                       std::lock_guard lock(_mutex);
                       token = NewSecret("rt-");
                       _redirectTokens[token] = RedirectToken{account.id, Clock::now()};
                   }
                   // The two dates are fixed text; expiry is decided by issuedAt and
                   // RedirectTokenLifetime. The cookie's value is empty because the session is
                   // made later, in /_signin.
                   H::SendJson(res, json{{"userId", account.id},
                                         {"token", token},
                                         {"ttl", RedirectTokenLifetime.count()},
                                         {"createdAt", "2024-01-01T00:00:00Z"},
                                         {"expiredAt", "2099-01-01T00:00:00Z"},
                                         {"cookie",
                                          {{"userId", std::to_string(account.id)},
                                           {"name", SessionCookieName},
                                           {"value", ""},
                                           {"path", "/"},
                                           {"secure", false},
                                           {"httpOnly", true},
                                           {"sameSite", "Lax"}}}});
               }));
    server.Get("/ugmc/redirect", ServerContext::Handle([this](const Req& req, Res& res) {
                   const std::string token = req.get_param_value("token");
                   const std::string path = req.get_param_value("redirect_uri");
                   // Checked before the token is looked up, so a refused path doesn't use the
                   // token up.
                   if (!IsLocalPath(path))
                       throw ApiError(400, "The redirect_uri must be a path.");
                   std::string code;
                   {
                       std::lock_guard lock(_mutex);
                       auto it = _redirectTokens.find(token);
                       if (it == _redirectTokens.end())
                           throw ApiError(400, "Unknown or used token.");
                       // Copied first, because the erase invalidates the iterator. Erasing before
                       // the age test drops an expired token too, so a second try reports it as
                       // unknown. An age of exactly 60 s still passes.
                       const RedirectToken issued = it->second;
                       _redirectTokens.erase(it);
                       if (Clock::now() - issued.issuedAt > RedirectTokenLifetime)
                           throw ApiError(400, "The token has expired.");
                       code = NewSecret("hop-");
                       _hopCodes[code] = issued.accountId;
                   }
                   // The base address is asked for on each request rather than stored at
                   // construction. Encoding keeps an & or ? of the path inside redirect_uri.
                   res.set_redirect(_communityBaseUrl() + "/_signin?token=" + code +
                                    "&redirect_uri=" + httplib::detail::encode_query_param(path));
               }));
}

void CommunityRoutes::RegisterCommunity(httplib::Server& server)
{
    server.Get("/_signin", ServerContext::Handle([this](const Req& req, Res& res) {
                   const std::string code = req.get_param_value("token");
                   const std::string path = req.get_param_value("redirect_uri");
                   if (!IsLocalPath(path))
                       throw ApiError(400, "The redirect_uri must be a path.");
                   std::string session;
                   {
                       std::lock_guard lock(_mutex);
                       auto it = _hopCodes.find(code);
                       if (it == _hopCodes.end())
                           throw ApiError(400, "Unknown or used sign-in code.");
                       // The account id moves to the session before the erase invalidates the
                       // iterator. Lookup and erase share one lock, so two requests with the same
                       // code can't both succeed.
                       session = NewSecret("ss-");
                       _sessions[session] = it->second;
                       _hopCodes.erase(it);
                   }
                   res.set_header("Set-Cookie",
                                  std::string(SessionCookieName) + "=" + session + "; Path=/; HttpOnly; SameSite=Lax");
                   res.set_redirect(path);
               }));
    server.Get("/api/ql-token/generateToken", ServerContext::Handle([this](const Req& req, Res& res) {
                   const auto account = _context.store.AccountByToken(req.get_header_value("accessToken"));
                   if (!req.has_header("accessToken") || !account)
                       throw ApiError(401, "Unauthenticated.");
                   std::lock_guard lock(_mutex);
                   const std::string token = NewSecret("ct-");
                   _communityTokens[token] = account->id;
                   res.set_content(token, "text/plain");
               }));
    server.Get("/api/ql/bot/storyGroupBots", ServerContext::Handle([this](const Req& req, Res& res) {
                   RequireCommunityAccount(req);
                   H::SendJson(res, BotsOf(req.get_param_value("storyGroupId")));
               }));
    // A chat's transcript as a text file, named in Content-Disposition after the chat.
    server.Get("/api/ql/chat/exportChatToTxt", ServerContext::Handle([this](const Req& req, Res& res) {
                   const int accountId = RequireCommunityAccount(req);
                   const std::string chatId = req.get_param_value("chatId");
                   if (chatId.empty())
                       throw ApiError(400, "The chatId is required.");
                   std::string safe;
                   // Characters other than letters, digits, - and _ become underscores, so
                   // "chat-7/.." gives "chat-7___" and a quote or line break can't disturb the
                   // header. The cast matters because isalnum is undefined for negative values.
                   for (char c : chatId)
                       safe += std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ? c : '_';
                   res.set_header("Content-Disposition", "attachment; filename=\"" + safe + ".txt\"");
                   res.set_content("Chat " + chatId + " of account " + std::to_string(accountId) +
                                       "\nReader: Hello!\nBot: Hello, reader.\n",
                                   "text/plain; charset=utf-8");
               }));
    server.Get("/api/ql/userProfile", ServerContext::Handle([this](const Req& req, Res& res) {
                   const int accountId = RequireCommunityAccount(req);
                   const auto account = _context.store.FindAccount(accountId);
                   const std::string name =
                       account && !account->name.empty() ? account->name : "Reader " + std::to_string(accountId);
                   H::SendJson(res, json{{"name", name},
                                         {"description", "A Quillora reader."},
                                         {"iconUrl", account ? account->avatarUrl : ""},
                                         {"handle", "reader-" + std::to_string(accountId)},
                                         {"registeredAt", "2024-01-01T00:00:00Z"},
                                         {"followersCount", accountId % 7},
                                         {"followingCount", accountId % 5},
                                         {"likesCount", accountId % 11}});
               }));
}

// The id is copied out under the lock. Content tokens aren't in this map, so they give 401 until
// they are exchanged through generateToken.
int CommunityRoutes::RequireCommunityAccount(const Req& req) const
{
    std::lock_guard lock(_mutex);
    auto it = _communityTokens.find(req.get_header_value("accessToken"));
    if (!req.has_header("accessToken") || it == _communityTokens.end())
        throw ApiError(401, "Unauthenticated.");
    return it->second;
}

// Unlike the API check this doesn't throw: without a known session the caller gets nullopt and can
// still show the page.
std::optional<int> CommunityRoutes::SessionAccount(const Req& req) const
{
    const std::string session = CookieValue(req, SessionCookieName);
    std::lock_guard lock(_mutex);
    auto it = _sessions.find(session);
    if (session.empty() || it == _sessions.end())
        return std::nullopt;
    return it->second;
}

void CommunityRoutes::SendPage(const Req& req, Res& res, std::string document) const
{
    const std::optional<int> account = SessionAccount(req);
    const std::string line = account ? "Signed in as account " + std::to_string(*account) : "Not signed in";
    const std::string marker = "<p id=\"path\"></p>";
    const size_t at = document.find(marker);
    // The account line goes directly behind the first marker; a document without the marker is
    // sent unchanged.
    if (at != std::string::npos)
        document.insert(at + marker.size(), "\n  <p id=\"account\">" + HtmlEscape(line) + "</p>");
    res.set_content(document, "text/html; charset=utf-8");
}

// The bots are computed from the group's id and its place in the catalogue, so nothing is stored
// and repeated calls agree. Empty and unknown ids give an empty array, not null.
json CommunityRoutes::BotsOf(const std::string& storyGroupId) const
{
    json bots = json::array();
    if (storyGroupId.empty())
        return bots;
    const auto& toons = _context.catalogue.Toons();
    bool known = false;
    for (const auto& toon : toons)
        known = known || toon.storyGroupId == storyGroupId;
    if (!known)
        return bots;
    // The remainder by 5 gives the count and the quotient by 7 the first name. A hash of 38 gives
    // 3 bots, and 38 / 7 = 5 starts at "Sable Fox" and wraps to "Captain Rook" and "Ivy Lantern".
    const uint64_t hash = StableHash(storyGroupId);
    // The first comic's story group always has three, so the strip has a fixed case to show.
    const bool first = !toons.empty() && toons.front().storyGroupId == storyGroupId;
    const int count = first ? 3 : static_cast<int>(hash % 5);
    // Drops everything up to the first hyphen: "story-harbor" gives "harbor". Without a hyphen
    // find returns npos, npos + 1 wraps to 0 and the whole id is kept.
    const std::string slug = storyGroupId.substr(storyGroupId.find('-') + 1);
    for (int i = 0; i < count; ++i) {
        const std::string name = BotNames[(hash / 7 + static_cast<uint64_t>(i)) % BotNames.size()];
        const std::string handle = slug + "-bot-" + std::to_string(i + 1);
        // A group's fourth bot has no picture; the gender comes as a name or a number.
        const bool withAvatar = i < 3;
        // Positions 0 to 3 give "Male", 1, "NonBinary" and 3, so a reader of the list has to
        // accept both forms.
        json gender = i % 2 == 0 ? json(GenderNames[static_cast<size_t>(i) % GenderNames.size()]) : json(i % 4);
        // For slug "harbor" the first bot has id "bot-harbor-1", handle "harbor-bot-1" and day 01.
        // The date puts a fixed 0 before the number, which holds because a group has at most four
        // bots.
        bots.push_back(json{{"id", "bot-" + slug + "-" + std::to_string(i + 1)},
                            {"handle", handle},
                            {"name", name},
                            {"description", name + " lives in the story " + slug + "."},
                            {"profileInfo", "Talk to " + name + " about " + slug},
                            {"avatarUrl", withAvatar ? _context.Json(false).ImageUrl("bot-" + handle, 256, 256) : ""},
                            {"gender", gender},
                            {"tags", json::array({json{{"id", "t1"}, {"name", "Story"}, {"viewOrder", 1}}})},
                            {"publishedAt", "2024-03-0" + std::to_string(i + 1) + "T10:00:00Z"},
                            {"socialStats", json{{"messagesCount", 100 * (i + 1)}, {"userMessageCount", 40 * (i + 1)}}},
                            {"semanticId", handle}});
    }
    return bots;
}

} // namespace Quillora::DevServer
