/*
 * Answers the HTTP calls around a user's account: sign-in, profile, legal consents, mailing list,
 * library, favourites and likes, progress, unlocks, ad rewards and purchase restore. Register ties
 * each path to a handler, and a typical handler finds the account, refuses unknown parameters,
 * looks up the title or episode, changes the store and sends JSON. A refusal is a thrown ApiError
 * carrying the HTTP status, which ends the handler at that point. What changes lives in the store,
 * while titles and episodes come from the catalogue. Account values are copies, so handlers read
 * them again after a change before they answer.
 */
#include "devserver/AccountRoutes.h"
#include "devserver/SubscriptionRecords.h"
#include "devserver/Mailer.h"
#include "devserver/StoreProducts.h"

#include <algorithm>

#include "devserver/AccessBook.h"
#include "devserver/HttpHelpers.h"
#include "devserver/ToonOrder.h"

namespace Quillora::DevServer {

using nlohmann::json;
using H = HttpHelpers;
using Req = httplib::Request;
using Res = httplib::Response;

namespace {

// The allowed values of `filter[type]` and `filter[toon_type]`. An initializer_list does not own
// its elements, but at namespace scope the array behind it lives as long as the program.
const std::initializer_list<std::string_view> ToonTypes{"comic", "novel", "show", "audio"};

// The two legal documents every account is asked to accept.
const std::vector<std::pair<int, std::string>> LegalDocuments{{1, "privacy"}, {2, "terms"}};

// Calls with nothing to report answer `{}`; a default-constructed json would go out as `null`.
json EmptyBody()
{
    return json::object();
}

} // namespace

// Reads the title id from the first group of the route's pattern, so it fits routes whose first
// group is the title. An id the catalogue does not have ends the request with 404.
const CatalogueToon& AccountRoutes::ToonFromPath(const Req& req) const
{
    const CatalogueToon* toon = _context.catalogue.FindToon(H::PathInt(req, 1, "title"));
    if (!toon)
        throw ApiError(404, "Unknown title.");
    return *toon;
}

// The plain fields come from the `account` copy passed in, while the linked sign-ins are read from
// the store here. A caller that has just changed the account must therefore fetch it again first.
// Empty avatar and email texts are sent as null.
json AccountRoutes::AccountInfo(const StoredAccount& account, bool withSubscriptions) const
{
    // Made an array from the start, so an account without linked sign-ins sends `[]` and not
    // `null`.
    json social = json::array();
    for (const auto& s : _context.store.SocialAccounts(account.id))
        social.push_back({{"user_id", account.id},
                          {"provider", s.provider},
                          {"provider_user_id", s.providerUserId},
                          {"name", s.name},
                          {"nickname", s.name},
                          {"email", s.email},
                          {"avatar_url", nullptr},
                          {"linked_at", s.linkedAt}});
    json info{{"id", account.id},
              {"avatar_url", account.avatarUrl.empty() ? json(nullptr) : json(account.avatarUrl)},
              {"name", account.name},
              {"email", account.email.empty() ? json(nullptr) : json(account.email)},
              {"is_ghost", account.isGhost},
              {"ghost_id", account.ghostId},
              {"locale", account.locale},
              {"checked_in_at", account.checkedInAt},
              {"created_at", account.createdAt},
              {"balances", {{"coins", account.coins}, {"ad_pass_tokens", account.adPassTokens}}},
              {"social_accounts", social}};
    if (withSubscriptions)
        info["subscriptions"] = json::array();
    return info;
}

// Looks the device id up before creating anything, so calling twice with the same id leads to the
// same account. A token is issued on both paths.
void AccountRoutes::CreateGhost(const Req& req, Res& res)
{
    H::RequireKnownParams(req, {"ghost_id"});
    auto ghostId = H::Param(req, "ghost_id");
    if (!ghostId)
        throw ApiError(422, "The ghost_id field is required.");
    if (ghostId->size() > 128)
        throw ApiError(422, "The ghost_id field is too long.");
    // The same device gets its ghost account back (a reinstall keeps its coins).
    auto account = _context.store.FindGhostByDevice(*ghostId);
    // The starting coins and tokens are given on this path alone; an account that was found keeps
    // the balances it has.
    if (!account)
        account = _context.store.CreateAccount(*ghostId, true, StartingCoins, StartingAdPassTokens);
    const std::string token = _context.store.IssueToken(account->id);
    H::SendJson(res, json{{"user_id", std::to_string(account->id)},
                          {"token", token},
                          {"accountInfo", AccountInfo(*account, false)}});
}

// Signs in through a provider in one of three ways: a provider user already linked gets the
// account behind the link, otherwise the caller's own account is linked, and a caller without one
// gets a new account that is linked at once. `tokenParam` names the request parameter holding the
// provider's token, as it differs between the routes.
void AccountRoutes::Login(const Req& req, Res& res, const std::string& provider, const char* tokenParam)
{
    H::RequireKnownParams(req, {tokenParam});
    auto providerToken = H::Param(req, tokenParam);
    if (!providerToken)
        throw ApiError(422, std::string("The ") + tokenParam + " field is required.");
    if (providerToken->size() > 4096)
        throw ApiError(422, std::string("The ") + tokenParam + " field is too long.");
    // The local sign-in stand-ins hand out a stable token per user: it is the provider's user id here.
    const std::string& providerUserId = *providerToken;
    const int64_t now = H::NowSeconds();
    std::optional<StoredAccount> account;
    // An existing link wins over the account the caller is signed in to: that account is not
    // looked at here, and nothing is moved from it.
    if (auto existing = _context.store.AccountBySocial(provider, providerUserId)) {
        // A link has to lead to a stored account, because the token and the answer below are built
        // from this result.
        account = _context.store.FindAccount(*existing);
    } else {
        // Linking: the caller's ghost account becomes the linked account.
        account = _context.OptionalAccount(req);
        // Created with no device id and not as a ghost, but with the same starting balances as a
        // ghost account gets.
        if (!account)
            account = _context.store.CreateAccount("", false, AccountRoutes::StartingCoins,
                                                   AccountRoutes::StartingAdPassTokens);
        // Whatever is neither google nor apple gets the Facebook name, so the routes must let no
        // other provider through to here.
        const std::string name = provider == "google"  ? "Google user"
                                 : provider == "apple" ? "Apple user"
                                                       : "Facebook user";
        _context.store.LinkSocial(account->id, {account->id, provider, providerUserId, name, "", now});
        // The provider's name fills in for an empty one; a name the account already has survives
        // the linking, and so does its email.
        _context.store.SetProfile(account->id, false, account->name.empty() ? name : account->name, account->email);
        // A Google account brings its picture, stored in every size variant (mask 0x1f: XXS to L);
        // the other providers' accounts have none.
        if (provider == "google" && account->avatarUrl.empty())
            _context.store.SetAvatar(account->id, _context.baseUrl + "/content/avatars/reader" +
                                                      std::to_string(account->id) + "_x1f.webp");
        // The link, name and picture were written to the store, not to this local copy. Without
        // reading the account again the answer would show the old name and picture.
        account = _context.store.FindAccount(account->id);
    }
    const std::string token = _context.store.IssueToken(account->id);
    H::SendJson(res, json{{"user_id", std::to_string(account->id)},
                          {"token", token},
                          {"account_info", AccountInfo(*account, false)}});
}

// Lists one part of the library: favourites, viewed titles, or titles with an unlock that will run
// out. The chosen part is a map from title id to a time; it supplies the titles to filter and
// their default order. The filters are joined by "and", the values inside one filter by "or", and
// an empty filter lets everything through.
void AccountRoutes::Library(const Req& req, Res& res)
{
    const StoredAccount account = _context.RequireAccount(req);
    H::RequireKnownParams(req, {"filter[id]", "filter[semantic_id]", "filter[slug]", "filter[tag_id]", "filter[type]",
                                "sort", "include", "filter[expiring]", "filter[favorites]", "filter[viewed]", "page",
                                "per_page"});
    const auto ids = H::IntListParam(req, "filter[id]");
    const auto semanticIds = H::ListParam(req, "filter[semantic_id]");
    const auto slugs = H::ListParam(req, "filter[slug]");
    const auto tagIds = H::IntListParam(req, "filter[tag_id]");
    const auto types = H::CheckedList(req, "filter[type]", ToonTypes);
    const auto include = H::CheckedList(req, "include", {"genres", "tags"});
    const auto window = PageWindow::FromRequest(req);
    const int64_t now = H::NowSeconds();
    int sections = 0;
    // Counts how many parts were asked for. A value other than 1 is refused, so `filter[viewed]=0`
    // gives 400 and does not mean "not viewed". No part at all is allowed and leads to the
    // expiring titles below.
    for (const char* name : {"filter[expiring]", "filter[favorites]", "filter[viewed]"})
        if (auto v = H::Param(req, name)) {
            if (*v != "1")
                throw ApiError(400, std::string(name) + " must be 1.");
            ++sections;
        }
    if (sections > 1)
        throw ApiError(400, "Ask for one part of the library at a time.");

    // All of these are filled whichever part was asked for, because each item reports its last
    // reading, favourite time, expiry and finished count together.
    std::map<int, int64_t> lastRead, favoritedAt, expiresAt;
    std::map<int, int> finished;
    for (const auto& p : _context.store.Progress(account.id, std::nullopt)) {
        // Progress is stored per episode and the library needs one time per title. The first
        // access creates a 0, so rows of the same title at 100 and 250 end as 250.
        lastRead[p.toonId] = std::max(lastRead[p.toonId], p.updatedAt);
        if (p.isFinished)
            ++finished[p.toonId];
    }
    for (const auto& m : _context.store.Marks(account.id, "favorite"))
        favoritedAt[m.toonId] = m.createdAt;
    for (const auto& [toonId, at] : _context.store.ExpiringUnlocks(account.id, now))
        expiresAt[toonId] = at;

    // A reference to one of the maps above, not a copy. With no part named in the request it falls
    // through to the expiring unlocks.
    const std::map<int, int64_t>& section = H::Param(req, "filter[favorites]") ? favoritedAt
                                            : H::Param(req, "filter[viewed]")  ? lastRead
                                                                               : expiresAt;
    std::vector<const CatalogueToon*> toons;
    for (const auto& [toonId, at] : section) {
        const CatalogueToon* toon = _context.catalogue.FindToon(toonId);
        // Stored ids that the catalogue no longer knows are left out without an error.
        if (!toon || (!types.empty() && !H::Contains(types, toon->type)))
            continue;
        if (!ids.empty() && std::find(ids.begin(), ids.end(), toon->id) == ids.end())
            continue;
        if ((!semanticIds.empty() && !H::Contains(semanticIds, toon->semanticId)) ||
            (!slugs.empty() && !H::Contains(slugs, toon->slug)))
            continue;
        // One shared tag is enough: a filter of 3 and 7 keeps a title tagged 7 and 9.
        if (!tagIds.empty() && std::none_of(toon->tagIds.begin(), toon->tagIds.end(), [&](int t) {
                return std::find(tagIds.begin(), tagIds.end(), t) != tagIds.end();
            }))
            continue;
        toons.push_back(toon);
    }
    // Newest first unless a sort key says otherwise.
    std::stable_sort(toons.begin(), toons.end(), [&](auto a, auto b) { return section.at(a->id) > section.at(b->id); });
    if (auto order = ToonOrder::FromRequest(req)) {
        const std::string& key = order->Key();
        // The keys tested below replace whatever Common returned. Three of them sort by the
        // account's own times, which the catalogue does not hold, and they work in whichever part
        // of the library is shown.
        ToonOrder::Less less = ToonOrder::Common(key);
        // Sorts by the catalogue's base number of likes; the likes stored for accounts do not
        // enter into it.
        if (key == "likes")
            less = [](auto a, auto b) { return a->likesBase < b->likesBase; };
        else if (key == "favorites")
            less = ToonOrder::ByValue(favoritedAt);
        else if (key == "lastOpened")
            less = ToonOrder::ByValue(lastRead);
        else if (key == "accessExpire")
            less = ToonOrder::ByValue(expiresAt);
        order->Apply(toons, less);
    }
    std::vector<std::string> toonInclude{"media"};
    // Either of the two include values, genres or tags, adds the tags; media is sent without being
    // asked for.
    if (!include.empty())
        toonInclude.emplace_back("tags");
    auto writer = _context.Json();
    // Uses find so that a title without an entry gives null. A 0 would read as a real time.
    auto optionalTime = [](const std::map<int, int64_t>& m, int id) -> json {
        auto it = m.find(id);
        return it == m.end() ? json(nullptr) : json(it->second);
    };
    // The size passed is the one after filtering, so the paging counts the titles that passed. The
    // callback turns an index in the sorted list into its item.
    H::SendJson(res, window.Render(
                         toons.size(),
                         [&](size_t i) {
                             json item = writer.Toon(*toons[i], toonInclude);
                             auto f = finished.find(toons[i]->id);
                             item["finished_episode_count"] = f == finished.end() ? 0 : f->second;
                             item["last_read_at"] = optionalTime(lastRead, toons[i]->id);
                             item["next_episode_expires_at"] = optionalTime(expiresAt, toons[i]->id);
                             item["favorited_at"] = optionalTime(favoritedAt, toons[i]->id);
                             return item;
                         },
                         _context.baseUrl, req));
}

// Serves both favourites and likes; `kind` picks which marks are read. The marks stay in the order
// the store returns them.
void AccountRoutes::ListMarks(const Req& req, Res& res, const std::string& kind)
{
    const StoredAccount account = _context.RequireAccount(req);
    H::RequireKnownParams(req, {"filter[toon_id]", "filter[toon_type]", "include", "page", "per_page"});
    const auto ids = H::IntListParam(req, "filter[toon_id]");
    const auto types = H::CheckedList(req, "filter[toon_type]", ToonTypes);
    const auto include = H::CheckedList(req, "include", {"toon", "toon.media", "toon.tags"});
    const auto window = PageWindow::FromRequest(req);
    std::vector<StoredMark> marks;
    for (const auto& m : _context.store.Marks(account.id, kind)) {
        const CatalogueToon* toon = _context.catalogue.FindToon(m.toonId);
        // Dropping marks whose title is gone from the catalogue matters beyond the filter: the
        // rendering below dereferences the title lookup without another check.
        if (toon && (ids.empty() || std::find(ids.begin(), ids.end(), m.toonId) != ids.end()) &&
            (types.empty() || H::Contains(types, toon->type)))
            marks.push_back(m);
    }
    std::vector<std::string> toonInclude;
    if (H::Contains(include, "toon.media"))
        toonInclude.emplace_back("media");
    if (H::Contains(include, "toon.tags"))
        toonInclude.emplace_back("tags");
    // Any accepted include value brings the title object, so `toon.tags` alone is enough; a plain
    // `toon` brings it without media and tags.
    const bool withToon = !include.empty();
    auto writer = _context.Json();
    H::SendJson(res, window.Render(
                         marks.size(),
                         [&](size_t i) {
                             json item{{"created_at", marks[i].createdAt}, {"toon_id", marks[i].toonId}};
                             if (withToon)
                                 item["toon"] = writer.Toon(*_context.catalogue.FindToon(marks[i].toonId), toonInclude);
                             return item;
                         },
                         _context.baseUrl, req));
}

// Setting and removing share this method: the POST routes pass `on` as true and the DELETE routes
// as false. A parameter in the request is refused, as the path says everything.
void AccountRoutes::ChangeMark(const Req& req, Res& res, const std::string& kind, bool on)
{
    const StoredAccount account = _context.RequireAccount(req);
    H::RequireKnownParams(req, {});
    const CatalogueToon& toon = ToonFromPath(req);
    _context.store.SetMark(account.id, toon.id, kind, on, H::NowSeconds());
    H::SendJson(res, EmptyBody());
}

// Saves the position as a complete row built on the earlier one, so that the finished state and
// its time carry over when the reader moves back.
void AccountRoutes::SaveProgress(const Req& req, Res& res)
{
    const StoredAccount account = _context.RequireAccount(req);
    H::RequireKnownParams(req, {"current_position"});
    const CatalogueEpisode* episode =
        _context.catalogue.FindEpisodeOf(H::PathInt(req, 1, "title"), H::PathInt(req, 2, "episode"));
    if (!episode)
        throw ApiError(404, "Unknown episode.");
    auto position = H::IntParam(req, "current_position");
    if (!position)
        throw ApiError(422, "The current_position field is required.");
    // Both ends are allowed: with maxPosition 20, the values 0 and 20 pass while -1 and 21 are
    // refused.
    if (*position < 0 || *position > episode->maxPosition)
        throw ApiError(422, "current_position must be between 0 and " + std::to_string(episode->maxPosition) + ".");
    const int64_t now = H::NowSeconds();
    // Stays default-constructed when the episode has no row yet. Otherwise the matching row is
    // copied here, and the fields set below overwrite all but its finished state.
    StoredProgress progress;
    for (const auto& p : _context.store.Progress(account.id, episode->toonId))
        if (p.episodeId == episode->id)
            progress = p;
    progress.toonId = episode->toonId;
    progress.episodeId = episode->id;
    // The range check above has already bounded the value by the episode's maxPosition, so the
    // narrowing cast keeps it intact.
    progress.currentPosition = static_cast<int>(*position);
    progress.maxPosition = episode->maxPosition;
    progress.updatedAt = now;
    // Reaching the last item (or second) finishes the episode; moving back later keeps it finished.
    if (!progress.isFinished && *position + 1 >= episode->maxPosition) {
        // With maxPosition 20, position 19 finishes the episode (19 + 1 >= 20) and 18 does not.
        // The surrounding test for an unfinished row keeps the time of the first finish when the
        // end is reached again.
        progress.isFinished = true;
        progress.finishedAt = now;
    }
    _context.store.SaveProgress(account.id, progress);
    H::SendJson(res, EmptyBody());
}

// Reports where to go on in a title, how many of its episodes are finished and, on request, the
// row of each episode with progress. The whole answer comes from one read of the rows, so its
// parts agree with each other.
void AccountRoutes::GetProgress(const Req& req, Res& res)
{
    const StoredAccount account = _context.RequireAccount(req);
    H::RequireKnownParams(req, {"include"});
    const CatalogueToon& toon = ToonFromPath(req);
    const bool withEpisodes = !H::CheckedList(req, "include", {"episodeProgress"}).empty();
    const auto rows = _context.store.Progress(account.id, toon.id);
    int finishedCount = 0;
    // Points into `rows`, which therefore has to stay unchanged while this is in use.
    const StoredProgress* latest = nullptr;
    for (const auto& p : rows) {
        finishedCount += p.isFinished ? 1 : 0;
        // Times are in whole seconds, so two saves can tie; the higher episode id then wins.
        // Episodes 4 and 5 both saved at 100 give 5.
        if (!latest || p.updatedAt > latest->updatedAt ||
            (p.updatedAt == latest->updatedAt && p.episodeId > latest->episodeId))
            latest = &p;
    }
    // Continue with the episode read last, or the one after it once that is finished.
    json next = toon.episodeIds.front();
    // Without a progress row the title's first episode remains the answer, which needs a title
    // with at least one episode.
    if (latest) {
        next = latest->episodeId;
        if (latest->isFinished) {
            // The next episode is the neighbour in the title's list, not the next higher id. For a
            // list of 11, 12, 13, finishing 12 gives 13, and finishing 13 gives null because
            // nothing is left.
            auto it = std::find(toon.episodeIds.begin(), toon.episodeIds.end(), latest->episodeId);
            next = it + 1 != toon.episodeIds.end() ? json(*(it + 1)) : json(nullptr);
        }
    }
    json body{
        {"next_episode", next}, {"finished_episode_count", finishedCount}, {"episodes_total", toon.episodeIds.size()}};
    if (withEpisodes) {
        json list = json::array();
        // Formats seconds as UTC text, so 0 becomes 1970-01-01T00:00:00Z. gmtime_r fills the local
        // tm, where plain gmtime would use a buffer shared between threads. The 20 characters and
        // the terminator fit the 32 bytes.
        auto iso = [](int64_t seconds) {
            std::time_t t = static_cast<std::time_t>(seconds);
            std::tm tm{};
            gmtime_r(&t, &tm);
            char text[32];
            std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
            return std::string(text);
        };
        for (const auto& p : rows)
            list.push_back({{"episode_id", p.episodeId},
                            {"is_finished", p.isFinished},
                            {"finished_at", p.finishedAt ? json(iso(*p.finishedAt)) : json(nullptr)},
                            {"max_position", p.maxPosition},
                            {"current_position", p.currentPosition},
                            {"updated_at", iso(p.updatedAt)},
                            {"episode_number", _context.catalogue.FindEpisode(p.episodeId)->number}});
        body["episode_progress"] = std::move(list);
    }
    H::SendJson(res, body);
}

// Binds the paths to their handlers. The handlers capture `this`, so this object has to outlive
// the server's use of them. Groups in a path pattern are numbered from 1, and the handlers read
// the title from group 1 and the episode from group 2.
void AccountRoutes::Register(httplib::Server& server)
{
    using Handler = std::function<void(const Req&, Res&)>;
    // The three helpers pass each handler through ServerContext::Handle before the server gets it.
    // A new route should be added through them to be treated like the others.
    auto post = [&](const std::string& path, Handler h) { server.Post(path, ServerContext::Handle(std::move(h))); };
    auto get = [&](const std::string& path, Handler h) { server.Get(path, ServerContext::Handle(std::move(h))); };
    auto del = [&](const std::string& path, Handler h) { server.Delete(path, ServerContext::Handle(std::move(h))); };

    post("/api/v2/account/mobile/create-ghost", [this](const Req& req, Res& res) { CreateGhost(req, res); });
    post("/api/v2/account/mobile/login/google",
         [this](const Req& req, Res& res) { Login(req, res, "google", "idToken"); });
    post("/api/v2/account/mobile/login/apple",
         [this](const Req& req, Res& res) { Login(req, res, "apple", "idToken"); });
    post("/api/v2/account/mobile/login/facebook",
         [this](const Req& req, Res& res) { Login(req, res, "facebook", "access_token"); });
    // The older path names no provider; it is taken as Google, with the token in `access_token`
    // where the v2 Google route expects `idToken`.
    post("/api/v1/account/mobile/login",
         [this](const Req& req, Res& res) { Login(req, res, "google", "access_token"); });
    post(R"(/api/v2/account/mobile/login/oauth2/([^/]+))", [this](const Req& req, Res& res) {
        const std::string provider = req.matches[1].str();
        // Login does not check the provider itself and would create a link under whatever name it
        // is given, so the name from the path is checked here.
        if (provider != "facebook" && provider != "google" && provider != "apple")
            throw ApiError(404, "Unknown login provider '" + provider + "'.");
        Login(req, res, provider, "access_token");
    });
    get("/api/v2/account/info", [this](const Req& req, Res& res) {
        StoredAccount account = _context.RequireAccount(req);
        H::RequireKnownParams(req, {"include"});
        const bool subscriptions = !H::CheckedList(req, "include", {"subscriptions"}).empty();
        _context.store.CheckIn(account.id, H::NowSeconds());
        // Read again after the check-in, so that the answer comes from the account as it stands
        // after this visit and not from the copy taken before it.
        account = *_context.store.FindAccount(account.id);
        H::SendJson(res, json{{"data", AccountInfo(account, subscriptions)}});
    });
    post("/api/v1/account/self-destroy", [this](const Req& req, Res& res) {
        const StoredAccount account = _context.RequireAccount(req);
        _context.store.DeleteAccount(account.id);
        H::SendJson(res, EmptyBody());
    });
    get("/api/v1/system/ping", [](const Req&, Res& res) { H::SendJson(res, json{{"timestamp", H::NowSeconds()}}); });

    // Shared by the two document routes below. They capture it by value, because this local is
    // gone once Register returns while the handlers are still called.
    auto documents = [this]() {
        json list = json::array();
        for (const auto& [id, type] : LegalDocuments)
            list.push_back({{"id", id},
                            {"type", type},
                            {"version", 1},
                            {"published_at", "2024-01-01T00:00:00Z"},
                            {"url", _context.baseUrl + "/legal/" + type}});
        return list;
    };
    get("/api/v2/legal-documents", [documents](const Req&, Res& res) {
        H::SendJson(res, json{{"data", documents()}});
    });
    get("/api/v2/legal-documents/consent", [this, documents](const Req& req, Res& res) {
        const std::optional<StoredAccount> known = _context.OptionalAccount(req);
        if (!known) {
            // A device without an account yet: nothing accepted, no user id.
            H::SendJson(res, json{{"gdpr_applies", true},
                                  {"should_show_consent_screen", true},
                                  {"consents", json::array()},
                                  {"documents", documents()},
                                  {"country_code", "US"}});
            return;
        }
        const StoredAccount& account = *known;
        json consents = json::array();
        const auto given = _context.store.Consents(account.id);
        // The consent id is derived and not stored: account 7 with document 2 gives 702. It stays
        // unique as long as document ids are below 100.
        for (const auto& [documentId, at] : given)
            consents.push_back({{"id", account.id * 100 + documentId},
                                {"document_id", documentId},
                                {"created_at", std::to_string(at)}});
        // The screen is asked for while there are fewer consents than documents: one of two still
        // shows it, two of two does not. The counts are compared, not the document ids.
        H::SendJson(res, json{{"gdpr_applies", true},
                              {"should_show_consent_screen", given.size() < LegalDocuments.size()},
                              {"consents", consents},
                              {"documents", documents()},
                              {"country_code", "US"},
                              {"user_id", account.id}});
    });
    post("/api/v2/legal-documents/consent", [this](const Req& req, Res& res) {
        const StoredAccount account = _context.RequireAccount(req);
        // The app sends the bare call: it consents to every current document for the account.
        // Anything more would be silently ignored here, so it is refused instead.
        if (!req.params.empty() || !req.body.empty())
            throw ApiError(400, "The consent takes no query and no body: it accepts every current document for the "
                                "authorised account.");
        for (const auto& [id, type] : LegalDocuments)
            _context.store.AddConsent(account.id, id, H::NowSeconds());
        H::SendJson(res, EmptyBody());
    });

    get("/api/v1/mailer/account/subscriptions", [this](const Req& req, Res& res) {
        const StoredAccount account = _context.RequireAccount(req);
        // The mailing list's own record: the address, when it was subscribed, whether confirmed.
        const json mailer = json::parse(_context.store.Setting(MailerKey(account.id)).value_or("{}"));
        // An account that has no mailer record is parsed as `{}`, so this test also covers it and
        // the email and time below become null.
        const bool subscribed = mailer.contains("subscribedAt");
        H::SendJson(res, json{{"email", subscribed ? mailer["email"] : json(nullptr)},
                              {"emailVerified", mailer.value("emailVerified", false)},
                              {"subscribedCategories", subscribed ? json::array({"news"}) : json::array()},
                              {"subscribedAt", subscribed ? mailer["subscribedAt"] : json(nullptr)},
                              {"unsubscribedAt", nullptr},
                              {"canChangeEmail", true},
                              {"canChangeEmailInAccount", true}});
    });
    post("/api/v1/mailer/account/subscribe", [this](const Req& req, Res& res) {
        const StoredAccount account = _context.RequireAccount(req);
        H::RequireKnownParams(req, {"email"});
        auto email = H::Param(req, "email");
        if (!email || email->find('@') == std::string::npos || email->size() > 254)
            throw ApiError(422, "The email must be a valid email address.");
        // The account carries the address it subscribed with, as before; a new address must be
        // confirmed again.
        _context.store.SetEmail(account.id, *email);
        // Replaces the whole record, so subscribing again starts over with a new time and an
        // unconfirmed address, even when the address is the same.
        _context.store.SetSetting(
            MailerKey(account.id),
            json{{"email", *email}, {"subscribedAt", H::NowSeconds()}, {"emailVerified", false}}.dump());
        H::SendJson(res, json{{"status", "ok"}, {"code", "subscribed"}});
    });
    get("/api/v2/library", [this](const Req& req, Res& res) { Library(req, res); });
    get("/api/v1/toons/favorites", [this](const Req& req, Res& res) { ListMarks(req, res, "favorite"); });
    get("/api/v1/toons/likes", [this](const Req& req, Res& res) { ListMarks(req, res, "like"); });
    post(R"(/api/v1/toons/([^/]+)/favorite)",
         [this](const Req& req, Res& res) { ChangeMark(req, res, "favorite", true); });
    del(R"(/api/v1/toons/([^/]+)/favorite)",
        [this](const Req& req, Res& res) { ChangeMark(req, res, "favorite", false); });
    post(R"(/api/v1/toons/([^/]+)/like)", [this](const Req& req, Res& res) { ChangeMark(req, res, "like", true); });
    del(R"(/api/v1/toons/([^/]+)/like)", [this](const Req& req, Res& res) { ChangeMark(req, res, "like", false); });
    post(R"(/api/v2/toons/([^/]+)/episodes/([^/]+)/progress)",
         [this](const Req& req, Res& res) { SaveProgress(req, res); });
    get(R"(/api/v2/toons/([^/]+)/progress)", [this](const Req& req, Res& res) { GetProgress(req, res); });

    get(R"(/api/v1/toons/([^/]+)/access)", [this](const Req& req, Res& res) {
        const StoredAccount account = _context.RequireAccount(req);
        H::RequireKnownParams(req, {});
        const CatalogueToon& toon = ToonFromPath(req);
        // AccessBook holds just references to the catalogue and the store, so one is made per call
        // and nothing has to be kept between requests.
        H::SendJson(res, AccessBook(_context.catalogue, _context.store).ToonAccess(account.id, toon, H::NowSeconds()));
    });
    post(R"(/api/v1/toons/([^/]+)/episodes/([^/]+)/unlock/([^/]+))", [this](const Req& req, Res& res) {
        const StoredAccount account = _context.RequireAccount(req);
        H::RequireKnownParams(req, {"episode", "toon", "type"});
        const CatalogueToon& toon = ToonFromPath(req);
        // The lookup takes the title as well as the episode, tying the episode to the title whose
        // prices the unlock will use.
        const CatalogueEpisode* episode = _context.catalogue.FindEpisodeOf(toon.id, H::PathInt(req, 2, "episode"));
        if (!episode)
            throw ApiError(404, "Unknown episode.");
        // Not checked here: UnlockEpisode refuses an unknown type with 422, unless the episode is
        // already open.
        const std::string type = req.matches[3].str();
        // The query repeats the path; a disagreement is a client fault worth seeing.
        if ((H::Param(req, "episode") && *H::Param(req, "episode") != std::to_string(episode->id)) ||
            (H::Param(req, "toon") && *H::Param(req, "toon") != std::to_string(toon.id)) ||
            (H::Param(req, "type") && *H::Param(req, "type") != type))
            throw ApiError(400, "The query does not match the unlock path.");
        H::SendJson(res, AccessBook(_context.catalogue, _context.store)
                             .UnlockEpisode(account.id, toon, *episode, type, H::NowSeconds()));
    });
    post(R"(/api/v1/toons/([^/]+)/unlock)", [this](const Req& req, Res& res) {
        const StoredAccount account = _context.RequireAccount(req);
        H::RequireKnownParams(req, {"toon"});
        const CatalogueToon& toon = ToonFromPath(req);
        // The query parameter may be left out; if sent, it has to repeat the title id of the path.
        if (H::Param(req, "toon") && *H::Param(req, "toon") != std::to_string(toon.id))
            throw ApiError(400, "The query does not match the unlock path.");
        H::SendJson(res, AccessBook(_context.catalogue, _context.store).UnlockAll(account.id, toon, H::NowSeconds()));
    });

    get("/api/v1/billing/skus", [this](const Req& req, Res& res) {
        _context.OptionalAccount(req);
        H::RequireKnownParams(req, {"product_id"});
        const auto wanted = H::ListParam(req, "product_id");
        json list = json::array();
        // Without a product_id filter the full list is sent. Skus that match no product are passed
        // over without an error.
        for (const StoreProduct& product : StoreProducts())
            if (wanted.empty() || H::Contains(wanted, product.sku))
                list.push_back(SkuJson(product));
        H::SendJson(res, json{{"data", list}});
    });
    get("/api/v2/account/subscriptions", [this](const Req& req, Res& res) {
        const StoredAccount account = _context.RequireAccount(req);
        auto lock = _context.store.Lock();
        H::SendJson(res, json{{"data", SubscriptionRecords::ListOf(_context.store, account.id)}});
    });
    post(R"(/api/v2/account/subscriptions/([^/]+)/claim)", [this](const Req& req, Res&) {
        _context.RequireAccount(req);
        throw ApiError(404, "Unknown subscription.");
    });
    get("/api/v2/applovin/status", [this](const Req& req, Res& res) {
        const StoredAccount account = _context.RequireAccount(req);
        H::RequireKnownParams(req, {"guid"});
        auto guid = H::Param(req, "guid");
        if (!guid)
            throw ApiError(422, "The guid field is required.");
        // Only a reward the ad network reported for this account counts; until then the app asks again.
        const int64_t now = H::NowSeconds();
        // Held until the answer is built, so that claiming the reward and crediting its token act
        // as one step. Otherwise another request could see the reward claimed while the balance
        // still lacks the token.
        auto lock = _context.store.Lock();
        if (!_context.store.IsAdRewardReported(*guid, account.id))
            throw ApiError(404, "No reward is known for this guid.");
        // One ad-pass token per rewarded ad; asking again about the same reward credits nothing.
        if (_context.store.ClaimAdReward(*guid, account.id, now))
            _context.store.Credit(account.id, 0, 1);
        // Read after the credit, so the balances sent include a token granted by this very call.
        const StoredAccount updated = *_context.store.FindAccount(account.id);
        H::SendJson(res, json{{"data",
                               {{"event_id", *guid},
                                {"timestamp", std::to_string(now)},
                                {"sku", nullptr},
                                {"has_subscription", false},
                                {"balance", updated.coins},
                                {"ad_pass_balance", updated.adPassTokens},
                                {"balances", {{"coins", updated.coins}, {"ad_pass_tokens", updated.adPassTokens}}},
                                {"subscriptions", SubscriptionRecords::ListOf(_context.store, account.id)}}}});
    });
    // The ad network's server-to-server reward callback: the reward's custom data and the user id
    // the app gave the ad SDK.
    post("/ad-network/rewards", [this](const Req& req, Res& res) {
        // With exceptions switched off, malformed text gives a discarded value. That is not an
        // object, so it ends in the same 422 as a missing field.
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("user_id") || !body["user_id"].is_string() ||
            !body.contains("custom_data") || !body["custom_data"].is_string())
            throw ApiError(422, "A reward needs a user_id and custom_data.");
        const std::string userId = body["user_id"].get<std::string>();
        // The custom data is itself JSON held in a string, as in {"custom_data": "{\"guid\":
        // \"a1\"}"}, and needs a second parse with the same handling of bad text.
        const json customData = json::parse(body["custom_data"].get<std::string>(), nullptr, false);
        if (!customData.is_object() || !customData.contains("guid") || !customData["guid"].is_string() ||
            customData["guid"].get<std::string>().empty())
            throw ApiError(422, "The custom data carries no guid.");
        std::optional<StoredAccount> account;
        // Digits alone and at most nine of them keep stoi from throwing: 999999999 fits an int,
        // while a ten-digit 9999999999 would not. An id that fails the test ends as an unknown
        // user.
        if (!userId.empty() && userId.size() <= 9 && userId.find_first_not_of("0123456789") == std::string::npos)
            account = _context.store.FindAccount(std::stoi(userId));
        if (!account)
            throw ApiError(404, "Unknown user.");
        // The placement is optional: a missing one, or one that is not a string, is recorded as
        // empty text and does not refuse the reward.
        const std::string placement =
            body.contains("placement") && body["placement"].is_string() ? body["placement"].get<std::string>() : "";
        // The network may call again for the same reward; it is kept once.
        const bool added = _context.store.ReportAdReward(customData["guid"].get<std::string>(), account->id, placement,
                                                         H::NowSeconds());
        // The first report answers 201 and a repeat 200. No token is credited here; that happens
        // when the app asks the status route about this guid.
        H::SendJson(res, json{{"status", "ok"}}, added ? 201 : 200);
    });
    // The owner of the subscription the validation service made the token for signs in here.
    post("/api/v2/pvs/user/restore", [this](const Req& req, Res& res) {
        // The whole request body is the restore token itself, not JSON and not a form field.
        if (req.body.empty())
            throw ApiError(422, "A restore token is required.");
        // Keeps the owner lookup, the account read and the new token together, so the account
        // cannot change through another holder of the lock in between.
        auto lock = _context.store.Lock();
        const std::optional<int> owner = SubscriptionRecords::OwnerOfRestoreToken(_context.store, req.body);
        if (!owner)
            throw ApiError(404, "No purchase is known for this restore token.");
        // The caller needs no sign-in of its own: the token decides the account, and the answer
        // has the same shape as that of a provider login.
        const StoredAccount account = *_context.store.FindAccount(*owner);
        const std::string token = _context.store.IssueToken(account.id);
        H::SendJson(res, json{{"user_id", std::to_string(account.id)},
                              {"token", token},
                              {"account_info", AccountInfo(account, false)}});
    });
}

} // namespace Quillora::DevServer
