/*
 * Answers GET requests about titles, episodes, tags and home-page blocks from the catalogue, with
 * like counts, progress and access read from the store. Handlers begin by looking up the optional
 * account and refusing unknown parameters; answers are JSON under "data". Paged lists first
 * collect all matches as pointers into the catalogue, then hand their number and a function for
 * one index to the PageWindow. Those pointers stay good only while the catalogue is unchanged.
 * Where _context.control supplies values, they replace or overlay the computed ones.
 */
#include "devserver/ContentRoutes.h"

#include <algorithm>

#include "devserver/AccessBook.h"
#include "devserver/HttpHelpers.h"
#include "devserver/ToonOrder.h"

namespace Quillora::DevServer {

using nlohmann::json;
using H = HttpHelpers;

namespace {

const std::initializer_list<std::string_view> ToonIncludes{"media",          "mediaCount",    "mediaExists",
                                                           "episodes",       "tags",          "nextToon",
                                                           "nextToon.media", "nextToon.tags", "contentLocales"};
const std::initializer_list<std::string_view> EpisodeIncludes{"media", "mediaCount", "mediaExists",
                                                              "toon",  "toonCount",  "toonExists"};
// A new type needs more than an entry here: EpisodeContent pairs types with content kinds and
// treats whatever isn't comic, novel or show as audio, and Blocks names the types one by one.
const std::initializer_list<std::string_view> ToonTypes{"comic", "novel", "show", "audio"};

// Empty: every type.
std::vector<std::string> TypeFilter(const httplib::Request& req, const std::string& name)
{
    return H::CheckedList(req, name, ToonTypes);
}

bool TypeMatches(const std::vector<std::string>& types, const CatalogueToon& toon)
{
    return types.empty() || H::Contains(types, toon.type);
}

// Folds byte by byte. In the default C locale this changes A to Z only, so accented letters in
// UTF-8 text still compare by case. The cast is needed because tolower is undefined for negative
// values other than EOF.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// A bracketed part of a pattern takes one path segment, and the handlers read it by number: 1 for
// the title, tag or group, 2 for the episode. httplib tries patterns in the order of registration,
// so where two could fit a path the earlier one wins. The handlers capture this, so the object
// must outlive the server's use of them.
void ContentRoutes::Register(httplib::Server& server)
{
    // Turns a member function into a handler wrapped by ServerContext::Handle, so the methods can
    // throw ApiError instead of writing error answers.
    auto bind = [this](auto method) {
        return ServerContext::Handle(
            [this, method](const httplib::Request& req, httplib::Response& res) { (this->*method)(req, res); });
    };
    server.Get("/api/v2/toons/toons", bind(&ContentRoutes::ListToons));
    server.Get(R"(/api/v2/toons/toons/([^/]+))", bind(&ContentRoutes::GetToon));
    server.Get("/api/v2/toons/search", bind(&ContentRoutes::Search));
    server.Get(R"(/api/v2/toons/([^/]+)/episodes)", bind(&ContentRoutes::ListEpisodes));
    server.Get(R"(/api/v2/toons/([^/]+)/episodes/([^/]+))", bind(&ContentRoutes::GetEpisode));
    // Five routes lead to one method and differ in the last path segment, handed on as kind.
    for (const char* kind : {"chapter", "strip", "audio", "video", "content"}) {
        std::string kindText = kind;
        server.Get(std::string(R"(/api/v2/toons/([^/]+)/episodes/([^/]+)/)") + kind,
                   ServerContext::Handle([this, kindText](const httplib::Request& req, httplib::Response& res) {
                       EpisodeContent(req, res, kindText);
                   }));
    }
    // The v1 strip has a kind of its own, which makes EpisodeContent pass false instead of true to
    // the strip writer.
    server.Get(R"(/api/v1/toons/([^/]+)/episodes/([^/]+)/strip)",
               ServerContext::Handle([this](const httplib::Request& req, httplib::Response& res) {
                   EpisodeContent(req, res, "strip-v1");
               }));
    // The flag tells StoryGroup how to read the path: false for a group id, true for a title whose
    // group is wanted.
    server.Get(R"(/api/v2/stories/([^/]+)/toons)",
               ServerContext::Handle(
                   [this](const httplib::Request& req, httplib::Response& res) { StoryGroup(req, res, false); }));
    server.Get(R"(/api/v2/toons/([^/]+)/story-group)",
               ServerContext::Handle(
                   [this](const httplib::Request& req, httplib::Response& res) { StoryGroup(req, res, true); }));
    server.Get("/api/v1/tags", bind(&ContentRoutes::ListTags));
    server.Get(R"(/api/v1/tags/([^/]+))",
               ServerContext::Handle([this](const httplib::Request& req, httplib::Response& res) {
                   _context.OptionalAccount(req);
                   H::RequireKnownParams(req, {});
                   const CatalogueTag* tag = _context.catalogue.FindTag(H::PathInt(req, 1, "tag"));
                   if (!tag)
                       throw ApiError(404, "Unknown tag.");
                   H::SendJson(res, json{{"data", _context.Json(false).Tag(*tag)}});
               }));
    server.Get("/api/v2/speakers", ServerContext::Handle([this](const httplib::Request& req, httplib::Response& res) {
                   _context.OptionalAccount(req);
                   H::RequireKnownParams(req, {"include"});
                   // The list is checked and then dropped: speakers are written the same way
                   // whatever include asks for.
                   H::CheckedList(req, "include", {"media", "mediaCount", "mediaExists"});
                   json list = json::array();
                   auto writer = _context.Json(false);
                   for (const auto& speaker : _context.catalogue.Speakers())
                       list.push_back(writer.Speaker(speaker));
                   H::SendJson(res, json{{"data", list}});
               }));
    server.Get("/api/v1/blocks", bind(&ContentRoutes::Blocks));
    server.Get("/api/v1/system/localization-file",
               ServerContext::Handle([this](const httplib::Request& req, httplib::Response& res) {
                   _context.OptionalAccount(req);
                   H::RequireKnownParams(req, {"timestamp"});
                   H::IntParam(req, "timestamp");
                   // A missing setting counts as {}, and parsing without exceptions turns bad JSON
                   // into a discarded value. The is_object test is needed because value() throws
                   // on anything but an object. Those cases and a missing key give timestamp 0,
                   // sent as the string "0".
                   json document = json::parse(_context.store.Setting("localization").value_or("{}"), nullptr, false);
                   const int64_t timestamp = document.is_object() ? document.value("timestamp", int64_t{0}) : 0;
                   H::SendJson(res, json{{"data",
                                          {{"url", _context.baseUrl + "/files/localization.json"},
                                           {"timestamp", std::to_string(timestamp)}}}});
               }));
}

// Collects the titles that pass the filters, orders them if a sort is given and writes the
// requested page. Filters combine with "and", the values inside one with "or": tag ids 3 and 5
// with type comic give comics that have tag 3 or tag 5. An empty filter is skipped. The account
// matters just for the sort keys lastOpened and accessExpire.
void ContentRoutes::ListToons(const httplib::Request& req, httplib::Response& res)
{
    auto account = _context.OptionalAccount(req);
    H::RequireKnownParams(req, {"filter[id]", "filter[semantic_id]", "filter[story_group_id]", "filter[slug]",
                                "filter[tag_id]", "filter[type]", "include", "fields[episodes]", "sort", "page",
                                "per_page"});
    const auto ids = H::IntListParam(req, "filter[id]");
    const auto semanticIds = H::ListParam(req, "filter[semantic_id]");
    const auto storyGroups = H::ListParam(req, "filter[story_group_id]");
    const auto slugs = H::ListParam(req, "filter[slug]");
    const auto tagIds = H::IntListParam(req, "filter[tag_id]");
    const auto types = TypeFilter(req, "filter[type]");
    const auto include = H::CheckedList(req, "include", ToonIncludes);
    // "metadata" is the sole accepted value, so a non-empty list means it was asked for.
    const bool metadata = !H::CheckedList(req, "fields[episodes]", {"metadata"}).empty();
    const auto window = PageWindow::FromRequest(req);

    std::vector<const CatalogueToon*> toons;
    for (const auto& toon : _context.catalogue.Toons()) {
        if (!ids.empty() && std::find(ids.begin(), ids.end(), toon.id) == ids.end())
            continue;
        if (!semanticIds.empty() && !H::Contains(semanticIds, toon.semanticId))
            continue;
        if (!storyGroups.empty() && !H::Contains(storyGroups, toon.storyGroupId))
            continue;
        if (!slugs.empty() && !H::Contains(slugs, toon.slug))
            continue;
        if (!tagIds.empty() && std::none_of(toon.tagIds.begin(), toon.tagIds.end(), [&](int t) {
                return std::find(tagIds.begin(), tagIds.end(), t) != tagIds.end();
            }))
            continue;
        if (!TypeMatches(types, toon))
            continue;
        toons.push_back(&toon);
    }

    // One read of the counts serves the order and the answer.
    const auto likes = _context.store.MarkCounts("like");
    const auto favorites = _context.store.MarkCounts("favorite");
    if (auto order = ToonOrder::FromRequest(req)) {
        const std::string& key = order->Key();
        // Both maps stay empty for an anonymous request, so those two keys then have no values to
        // order by.
        std::map<int, int64_t> lastOpened;
        std::map<int, int64_t> accessExpire;
        // Progress is kept per episode, so a title can appear several times and the latest update
        // counts: entries at 100 and 250 give 250. A title met for the first time starts at 0
        // through operator[].
        if (account && key == "lastOpened")
            for (const auto& p : _context.store.Progress(account->id, std::nullopt))
                lastOpened[p.toonId] = std::max(lastOpened[p.toonId], p.updatedAt);
        if (account && key == "accessExpire")
            for (const auto& [toonId, at] : _context.store.ExpiringUnlocks(account->id, H::NowSeconds()))
                accessExpire[toonId] = at;
        // Titles without marks are absent from the map and count as 0.
        auto count = [](const std::map<int, int>& m, int id) {
            auto it = m.find(id);
            return it == m.end() ? 0 : it->second;
        };
        // The four keys tested below need counts or account data from the store, so they replace
        // the common comparison.
        ToonOrder::Less less = ToonOrder::Common(key);
        // A title's total is its base plus the stored marks, so a base of 120 with 3 marks sorts
        // as 123. The lambda holds references to likes and count and must not outlive this block.
        if (key == "likes")
            less = [&](auto a, auto b) {
                return a->likesBase + count(likes, a->id) < b->likesBase + count(likes, b->id);
            };
        else if (key == "favorites")
            less = [&](auto a, auto b) {
                return a->favoritesBase + count(favorites, a->id) < b->favoritesBase + count(favorites, b->id);
            };
        else if (key == "lastOpened")
            less = ToonOrder::ByValue(lastOpened);
        else if (key == "accessExpire")
            less = ToonOrder::ByValue(accessExpire);
        order->Apply(toons, less);
    }
    // The window gets the number of matches and a function that writes one index. The function
    // captures locals by reference, so it can't be kept beyond this call.
    H::SendJson(res, window.Write(
                         toons.size(),
                         [&](JsonWriter& out, size_t i) {
                             _titles.Write(out, *toons[i], include, metadata, _context.baseUrl, likes, favorites);
                         },
                         _context.baseUrl, req));
}

void ContentRoutes::GetToon(const httplib::Request& req, httplib::Response& res)
{
    _context.OptionalAccount(req);
    H::RequireKnownParams(req, {"include", "fields[episodes]"});
    const CatalogueToon* toon = _context.catalogue.FindToon(H::PathInt(req, 1, "title"));
    if (!toon)
        throw ApiError(404, "Unknown title.");
    const auto include = H::CheckedList(req, "include", ToonIncludes);
    const bool metadata = !H::CheckedList(req, "fields[episodes]", {"metadata"}).empty();
    json data = _context.Json().Toon(*toon, include, metadata);
    // The overlay comes after rendering, so its fields win: update replaces keys of the same name
    // and adds new ones.
    if (_context.control)
        if (auto fields = _context.control->ToonFields(toon->id))
            data.update(*fields);
    H::SendJson(res, json{{"data", data}});
}

void ContentRoutes::ListEpisodes(const httplib::Request& req, httplib::Response& res)
{
    _context.OptionalAccount(req);
    H::RequireKnownParams(req, {"filter[id]", "include", "page", "per_page", "fields"});
    const CatalogueToon* toon = _context.catalogue.FindToon(H::PathInt(req, 1, "title"));
    if (!toon)
        throw ApiError(404, "Unknown title.");
    const auto ids = H::IntListParam(req, "filter[id]");
    const auto include = H::CheckedList(req, "include", EpisodeIncludes);
    const bool metadata = !H::CheckedList(req, "fields", {"metadata"}).empty();
    // The default page size is asked for on each request, so control can change it while the
    // server runs; without control StandardPerPage applies.
    const auto window = PageWindow::FromRequest(req, _context.control ? _context.control->DefaultPerPage()
                                                                      : ControlState::StandardPerPage);
    std::vector<const CatalogueEpisode*> episodes;
    // Walking the title's own ids keeps its episode order whatever order the filter names, and ids
    // of other titles drop out silently. Each id here has to resolve in the catalogue, since the
    // pointer is dereferenced while rendering.
    for (int id : toon->episodeIds)
        if (ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end())
            episodes.push_back(_context.catalogue.FindEpisode(id));
    auto writer = _context.Json(false);
    H::SendJson(res, window.Render(
                         episodes.size(), [&](size_t i) { return writer.Episode(*episodes[i], include, metadata); },
                         _context.baseUrl, req));
}

void ContentRoutes::GetEpisode(const httplib::Request& req, httplib::Response& res)
{
    _context.OptionalAccount(req);
    H::RequireKnownParams(req, {"include", "fields"});
    const CatalogueEpisode* episode =
        _context.catalogue.FindEpisodeOf(H::PathInt(req, 1, "title"), H::PathInt(req, 2, "episode"));
    if (!episode)
        throw ApiError(404, "Unknown episode.");
    const auto include = H::CheckedList(req, "include", EpisodeIncludes);
    const bool metadata = !H::CheckedList(req, "fields", {"metadata"}).empty();
    H::SendJson(res, json{{"data", _context.Json(false).Episode(*episode, include, metadata)}});
}

// The order of the tests decides the answer: an unknown episode or a kind that doesn't fit the
// title gives 404 before the lock is looked at, so a locked comic asked for audio gives 404, not
// 403. What passes is written together with the reader's saved position.
void ContentRoutes::EpisodeContent(const httplib::Request& req, httplib::Response& res, const std::string& kind)
{
    auto account = _context.OptionalAccount(req);
    // includeTextMesh belongs to chapters alone; the other kinds take no parameters. The lists are
    // typed because a bare brace list can't be a branch of the conditional operator.
    H::RequireKnownParams(req, kind == "chapter" ? std::initializer_list<std::string_view>{"includeTextMesh"}
                                                 : std::initializer_list<std::string_view>{});
    const CatalogueEpisode* episode =
        _context.catalogue.FindEpisodeOf(H::PathInt(req, 1, "title"), H::PathInt(req, 2, "episode"));
    if (!episode)
        throw ApiError(404, "Unknown episode.");
    // An episode has to carry the id of an existing title, since the result is dereferenced at
    // once.
    const CatalogueToon& toon = *_context.catalogue.FindToon(episode->toonId);
    const bool isStrip = kind == "strip" || kind == "strip-v1";
    // Strip goes with comic, chapter with novel, audio with audio and video with show. The kind
    // "content" is in none of the conditions, so it fits a title of any type.
    if ((isStrip && toon.type != "comic") || (kind == "chapter" && toon.type != "novel") ||
        (kind == "audio" && toon.type != "audio") || (kind == "video" && toon.type != "show"))
        throw ApiError(404, "This episode has no " + kind + " content.");
    if (!AccessBook(_context.catalogue, _context.store).HasAccess(account, *episode, H::NowSeconds()))
        throw ApiError(403, "Episode is locked.");

    // Empty for an anonymous reader and for an episode without saved progress; if several entries
    // name the episode, the last one counts.
    std::optional<int> position;
    if (account)
        for (const auto& p : _context.store.Progress(account->id, toon.id))
            if (p.episodeId == episode->id)
                position = p.currentPosition;

    auto writer = _context.Json(false);
    json content;
    if (kind == "strip" || kind == "strip-v1") {
        content = writer.Strip(*episode, position, kind == "strip");
    } else if (kind == "chapter") {
        // A missing flag counts as "1", so leaving it out and sending 1 give the same chapter;
        // values other than 0 and 1 give 400.
        auto flag = H::Param(req, "includeTextMesh");
        if (flag && *flag != "0" && *flag != "1")
            throw ApiError(400, "includeTextMesh must be 0 or 1.");
        content = writer.Chapter(*episode, position, flag.value_or("1") == "1");
    } else if (kind == "audio") {
        content = writer.Audio(*episode, position);
    } else if (kind == "video") {
        content = writer.Video(*episode, position);
    } else {
        // The four keys are present whatever the title's type, and the matching one is filled: a
        // comic has strip set and chapter, video and audio null.
        json inner{{"strip", nullptr}, {"chapter", nullptr}, {"video", nullptr}, {"audio", nullptr}};
        if (toon.type == "comic")
            inner["strip"] = writer.Strip(*episode, position, true);
        else if (toon.type == "novel")
            inner["chapter"] = writer.Chapter(*episode, position, true);
        else if (toon.type == "show")
            inner["video"] = writer.Video(*episode, position);
        else
            inner["audio"] = writer.Audio(*episode, position);
        // The content is nested into the episode's own entry, so this kind returns both in one
        // answer.
        content = writer.Episode(*episode, {"media", "toon"}, false);
        content["content"] = std::move(inner);
    }
    H::SendJson(res, json{{"data", std::move(content)}});
}

void ContentRoutes::Search(const httplib::Request& req, httplib::Response& res)
{
    _context.OptionalAccount(req);
    H::RequireKnownParams(req, {"searchQuery", "include", "page", "per_page"});
    // A missing query becomes empty and matches all titles. Query and texts are lowered alike, so
    // "HAR" finds "Harbor".
    const std::string query = Lower(H::Param(req, "searchQuery").value_or(""));
    const auto include = H::CheckedList(req, "include", ToonIncludes);
    const auto window = PageWindow::FromRequest(req);
    std::vector<const CatalogueToon*> found;
    for (const auto& toon : _context.catalogue.Toons()) {
        bool match = query.empty() || Lower(toon.title).find(query) != std::string::npos ||
                     Lower(toon.description).find(query) != std::string::npos;
        // Once something has matched, || skips the remaining tag lookups. A title's tag ids have
        // to exist in the catalogue, because the result is dereferenced directly.
        for (int tagId : toon.tagIds)
            match = match || Lower(_context.catalogue.FindTag(tagId)->name).find(query) != std::string::npos;
        if (match)
            found.push_back(&toon);
    }
    const auto likes = _context.store.MarkCounts("like");
    const auto favorites = _context.store.MarkCounts("favorite");
    H::SendJson(res, window.Write(
                         found.size(),
                         [&](JsonWriter& out, size_t i) {
                             _titles.Write(out, *found[i], include, false, _context.baseUrl, likes, favorites);
                         },
                         _context.baseUrl, req));
}

void ContentRoutes::StoryGroup(const httplib::Request& req, httplib::Response& res, bool byToon)
{
    _context.OptionalAccount(req);
    // fields[episodes] is accepted on the title route alone, and metadata below stays false on the
    // other.
    if (byToon)
        H::RequireKnownParams(req, {"filter[type]", "include", "fields[episodes]"});
    else
        H::RequireKnownParams(req, {"filter[type]", "include"});
    std::string group;
    if (byToon) {
        const CatalogueToon* toon = _context.catalogue.FindToon(H::PathInt(req, 1, "title"));
        if (!toon)
            throw ApiError(404, "Unknown title.");
        group = toon->storyGroupId;
    } else {
        group = req.matches[1].str();
    }
    const auto types = TypeFilter(req, "filter[type]");
    const auto include = H::CheckedList(req, "include", ToonIncludes);
    const bool metadata = byToon && !H::CheckedList(req, "fields[episodes]", {"metadata"}).empty();
    auto writer = _context.Json();
    json list = json::array();
    // Tells an unknown group from one whose titles the type filter removes: the first gives 404,
    // the second an empty list. Hence known is set before the type test.
    bool known = false;
    for (const auto& toon : _context.catalogue.Toons()) {
        if (toon.storyGroupId != group)
            continue;
        known = true;
        if (TypeMatches(types, toon))
            list.push_back(writer.Toon(toon, include, metadata));
    }
    if (!known)
        throw ApiError(404, "Unknown story group.");
    H::SendJson(res, json{{"data", std::move(list)}});
}

void ContentRoutes::ListTags(const httplib::Request& req, httplib::Response& res)
{
    _context.OptionalAccount(req);
    H::RequireKnownParams(req, {"filter[id]", "filter[type]", "page", "per_page"});
    const auto ids = H::IntListParam(req, "filter[id]");
    const auto types = H::CheckedList(req, "filter[type]", {"genre", "generic", "content_type"});
    const auto window = PageWindow::FromRequest(req);
    std::vector<const CatalogueTag*> tags;
    for (const auto& tag : _context.catalogue.Tags())
        if ((ids.empty() || std::find(ids.begin(), ids.end(), tag.id) != ids.end()) &&
            (types.empty() || H::Contains(types, tag.type)))
            tags.push_back(&tag);
    auto writer = _context.Json(false);
    H::SendJson(res, window.Render(
                         tags.size(), [&](size_t i) { return writer.Tag(*tags[i]); }, _context.baseUrl, req));
}

// Builds the complete set of blocks, keyed by kind, and narrows it to the requested slugs at the
// end. The helpers render titles at once, so the blocks hold finished JSON.
void ContentRoutes::Blocks(const httplib::Request& req, httplib::Response& res)
{
    _context.OptionalAccount(req);
    H::RequireKnownParams(req, {"slugs"});
    const auto slugs = H::ListParam(req, "slugs");
    auto writer = _context.Json();
    const auto& all = _context.catalogue.Toons();
    // Takes the first titles in catalogue order, up to the limit and fewer if there aren't enough;
    // an empty type accepts all.
    auto toonsOf = [&](const std::string& type, size_t limit) {
        json list = json::array();
        for (const auto& toon : all)
            if ((type.empty() || toon.type == type) && list.size() < limit)
                list.push_back(writer.Toon(toon, {"media", "tags"}));
        return list;
    };
    // The editors'-choice comics carry their episodes with covers: the card's strip shows them.
    auto comicsWithEpisodes = [&](size_t limit) {
        json list = json::array();
        for (const auto& toon : all)
            if (toon.type == "comic" && list.size() < limit) {
                json j = writer.Toon(toon, {"media", "tags"});
                json episodes = json::array();
                // An id that the catalogue doesn't know is skipped.
                for (int id : toon.episodeIds)
                    if (const auto* episode = _context.catalogue.FindEpisode(id))
                        episodes.push_back(writer.Episode(*episode, {"media"}, false));
                j["episodes"] = std::move(episodes);
                list.push_back(std::move(j));
            }
        return list;
    };
    auto block = [](const std::string& type, const std::string& slug, const std::string& title, json data) {
        return json{{"type", type}, {"slug", slug}, {"title", title}, {"data", std::move(data)}};
    };
    auto filter = [](std::vector<int> genres, const std::string& orderBy, int limit) {
        return json{{"genres", genres}, {"tags", json::array()}, {"order_by", orderBy}, {"limit", limit}};
    };

    json genres = json::array();
    for (const auto& tag : _context.catalogue.Tags())
        if (tag.type == "genre")
            genres.push_back(writer.Tag(tag));
    // Pointers are sorted so the catalogue keeps its own order. The stable sort leaves titles with
    // equal views in that order: views of 50, 90 and 50 rank the second title first, then the
    // first, then the third.
    std::vector<const CatalogueToon*> ranked;
    ranked.reserve(all.size());
    for (const auto& toon : all)
        ranked.push_back(&toon);
    std::stable_sort(ranked.begin(), ranked.end(), [](auto a, auto b) { return a->viewsCount > b->viewsCount; });
    json ranking = json::array();
    for (size_t i = 0; i < ranked.size() && i < 10; ++i)
        ranking.push_back(writer.Toon(*ranked[i], {"media", "tags"}));

    // nlohmann can read a brace list of name and value pairs as an object, so the lists of blocks
    // are spelled json::array to stay arrays even with one element.
    json lists{
        {"carousel",
         json::array(
             {block("carousel", "home_carousel", "Featured",
                    {{"toons", toonsOf("", 6)}, {"filter", filter({}, "-views", 6)}, {"content_type", nullptr}}),
              // Each category tab asks for its own top carousel, of its content type only.
              block("carousel", "home_carousel_shows", "Featured shows",
                    {{"toons", toonsOf("show", 6)}, {"filter", filter({}, "-views", 6)}, {"content_type", "show"}}),
              block("carousel", "home_carousel_audio", "Featured audio",
                    {{"toons", toonsOf("audio", 6)}, {"filter", filter({}, "-views", 6)}, {"content_type", "audio"}}),
              block("carousel", "home_carousel_toons", "Featured comics",
                    {{"toons", toonsOf("comic", 6)}, {"filter", filter({}, "-views", 6)}, {"content_type", "comic"}}),
              block(
                  "carousel", "home_carousel_novels", "Featured novels",
                  {{"toons", toonsOf("novel", 6)}, {"filter", filter({}, "-views", 6)}, {"content_type", "novel"}})})},
        {"editors_choice",
         json::array(
             {block("editors_choice", "editors_choice_comics", "Editor's choice: comics",
                    {{"toons", comicsWithEpisodes(8)}, {"filter", filter({}, "-likes", 8)}, {"content_type", "comic"}}),
              block(
                  "editors_choice", "editors_choice_novels", "Editor's choice: novels",
                  {{"toons", toonsOf("novel", 8)}, {"filter", filter({}, "-likes", 8)}, {"content_type", "novel"}})})},
        {"editors_choice_v2",
         json::array(
             {block("editors_choice_v2", "editors_choice_v2_shows", "Watch now",
                    {{"toons", toonsOf("show", 8)}, {"filter", filter({}, "-views", 8)}, {"content_type", nullptr}})})},
        {"genres", json::array({block("genres", "genres", "Genres", {{"genres", genres}})})},
        {"offers", json::array({block("offers", "offers", "Offers",
                                      {{"offers", json::array({{{"title", "Coins sale"},
                                                                {"description", "More coins for less."},
                                                                {"url", _context.baseUrl + "/offers/coins"},
                                                                {"screen_id", "store"}}})}})})},
        {"ranking",
         json::array({block("ranking", "ranking_top", "Top 10",
                            {{"toons", ranking}, {"filter", filter({}, "-views", 10)}, {"content_type", nullptr}})})},
        {"search", json::array({block(
                       "search", "search", "Most searched",
                       {{"toons", toonsOf("", 5)}, {"search_queries", json::array({"harbor", "crown", "storm"})}})})},
        {"spotlight",
         json::array(
             {block("spotlight", "spotlight", "Spotlight",
                    {{"toons", toonsOf("audio", 6)}, {"filter", filter({}, "title", 6)}, {"content_type", "audio"}})})},
    };
    if (auto replaced = _context.control->BlocksData())
        lists = std::move(*replaced);
    // Runs after a replacement, so slugs narrow supplied blocks as well. Without slugs everything
    // is sent.
    if (!slugs.empty())
        for (auto& [kind, blocks] : lists.items()) {
            // A kind whose value isn't an array has no blocks to pick from and is left as it is.
            if (!blocks.is_array())
                continue;
            // A kind keeps its key even when nothing in it matches: with just the slug "genres",
            // the built-in carousel list becomes []. The type tests go before get, which throws if
            // the slug isn't a string.
            json kept = json::array();
            for (auto& b : blocks)
                if (b.is_object() && b.contains("slug") && b["slug"].is_string() &&
                    H::Contains(slugs, b["slug"].get<std::string>()))
                    kept.push_back(b);
            blocks = std::move(kept);
        }
    H::SendJson(res, json{{"data", std::move(lists)}});
}

} // namespace Quillora::DevServer
