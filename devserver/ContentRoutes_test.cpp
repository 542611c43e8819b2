/*
 * Checks the content endpoints over HTTP against a running development server: each test requests
 * a path, parses the JSON and compares fields, counts, order or status codes. Many expectations
 * are fixed numbers, ids and names, such as 32 titles or title 13 being a novel, so they hold only
 * for the catalogue that the fixture's starting seed generates. Later requests are often built
 * from earlier answers, for instance an episode id taken from a list and put into a detail path.
 * The last test restarts the server itself to compare catalogues of equal and different seeds.
 */
#include <set>

#include <webp/decode.h>

#include "devserver/DevServer_testsupport.h"

namespace Quillora::DevServer {
namespace {

using nlohmann::json;

// Adds nothing to the fixture and only gives these tests their own suite name; the request
// helpers, the port and the starting and stopping of the server are inherited.
class ContentRoutesTest : public DevServerFixture { };

TEST_F(ContentRoutesTest, PagesCarryDataLinksAndMeta)
{
    // The table below is worked out for exactly 32 titles, so a different total ends the test here
    // instead of failing row after row.
    const int total = GetJson("/api/v2/toons/toons")["meta"]["total"];
    ASSERT_EQ(total, 32);
    struct Case {
        int page, perPage, count;
        json from, to;
        int lastPage;
    };
    // At 20 a page, 32 titles need 2 pages (32 / 20 rounded up), and page 2 holds the 12 titles
    // from 21 to 32. Page 3 lies past the end and still answers with data and meta: no titles, and
    // null for from and to.
    for (const Case& c : {Case{1, 20, 20, 1, 20, 2}, Case{2, 20, 12, 21, 32, 2}, Case{3, 20, 0, nullptr, nullptr, 2},
                          Case{4, 10, 2, 31, 32, 4}, Case{1, 100, 32, 1, 32, 1}}) {
        json body =
            GetJson("/api/v2/toons/toons?page=" + std::to_string(c.page) + "&per_page=" + std::to_string(c.perPage));
        SCOPED_TRACE("page " + std::to_string(c.page) + " of " + std::to_string(c.perPage));
        EXPECT_EQ(body["data"].size(), static_cast<size_t>(c.count));
        EXPECT_EQ(body["meta"]["current_page"], c.page);
        EXPECT_EQ(body["meta"]["per_page"], c.perPage);
        EXPECT_EQ(body["meta"]["total"], total);
        EXPECT_EQ(body["meta"]["last_page"], c.lastPage);
        EXPECT_EQ(body["meta"]["from"], c.from);
        EXPECT_EQ(body["meta"]["to"], c.to);
        // Page 3 of 2 has a previous link but no next one, hence the comparison with >= rather
        // than ==.
        EXPECT_EQ(body["links"]["prev"].is_null(), c.page == 1);
        EXPECT_EQ(body["links"]["next"].is_null(), c.page >= c.lastPage);
        for (const char* key : {"first", "last"})
            EXPECT_TRUE(body["links"][key].is_string());
    }
    // Pages do not overlap.
    std::set<int> ids;
    // Four pages of ten cover 10 + 10 + 10 + 2 titles. The insert reports false for an id already
    // seen, so an overlap fails at once, and the final size shows that none was skipped.
    for (int page = 1; page <= 4; ++page)
        for (const auto& toon : GetData("/api/v2/toons/toons?per_page=10&page=" + std::to_string(page)))
            EXPECT_TRUE(ids.insert(toon["id"].get<int>()).second);
    EXPECT_EQ(ids.size(), 32u);

    // Together with the accepted per_page=100 above, the refused 101 pins the upper limit. Values
    // out of range are answered with 400, not clamped.
    for (const char* bad : {"page=0", "page=x", "per_page=0", "per_page=101", "page=-2"})
        EXPECT_EQ(Get(std::string("/api/v2/toons/toons?") + bad)->status, 400) << bad;
}

TEST_F(ContentRoutesTest, TitleFiltersSelectByTypeTagIdsAndTexts)
{
    // Asks for 100 a page, the largest size accepted, so that every match among the 32 titles
    // arrives in one answer and the result sizes can be compared directly.
    auto ids = [this](const std::string& query) {
        std::vector<int> result;
        for (const auto& t : GetData("/api/v2/toons/toons?per_page=100&" + query))
            result.push_back(t["id"]);
        return result;
    };
    // The default order runs by id from 1 without gaps, which the lookups with id - 1 below rely
    // on: title 14 is at index 13. The sample refers into this copy, so the copy must stay
    // unchanged while the sample is in use.
    json all = GetJson("/api/v2/toons/toons?per_page=100&include=tags")["data"];
    const json& sample = all[13];

    for (const auto& t : GetData("/api/v2/toons/toons?per_page=100&filter[type]=novel,audio"))
        EXPECT_TRUE(t["type"] == "novel" || t["type"] == "audio");
    EXPECT_EQ(ids("filter[type]=novel,audio").size(), 14u);
    // An unknown id such as 99 is left out of the result without an error, whereas an id that is
    // not a number is refused further down.
    EXPECT_EQ(ids("filter[id]=3,7,99"), (std::vector<int>{3, 7}));
    EXPECT_EQ(ids("filter[semantic_id]=" + sample["semantic_id"].get<std::string>()),
              std::vector<int>{sample["id"].get<int>()});
    EXPECT_EQ(ids("filter[slug]=" + sample["slug"].get<std::string>()), std::vector<int>{sample["id"].get<int>()});
    for (int id : ids("filter[story_group_id]=" + all[0]["story_group_id"].get<std::string>()))
        EXPECT_EQ(all[static_cast<size_t>(id - 1)]["story_group_id"], all[0]["story_group_id"]);
    // The loop above would also pass on an empty result; more than one match shows that the filter
    // found other titles of the group too.
    EXPECT_GT(ids("filter[story_group_id]=" + all[0]["story_group_id"].get<std::string>()).size(), 1u);

    // Needs the sample to carry at least one tag, because the first one supplies the id to filter
    // by.
    const int tag = sample["tags"][0]["id"];
    const auto tagged = ids("filter[tag_id]=" + std::to_string(tag));
    EXPECT_FALSE(tagged.empty());
    for (int id : tagged) {
        bool has = false;
        for (const auto& t : all[static_cast<size_t>(id - 1)]["tags"])
            has = has || t["id"] == tag;
        EXPECT_TRUE(has) << id;
    }

    // Unknown values and unknown names are both refused: a type, an include, a sort key or a
    // filter that the endpoint does not know gives 400 rather than an unfiltered list.
    for (const char* bad : {"filter[type]=manga", "filter[id]=a,b", "include=covers", "sort=rating", "filter[genre]=1"})
        EXPECT_EQ(Get(std::string("/api/v2/toons/toons?") + bad)->status, 400) << bad;
}

TEST_F(ContentRoutesTest, SortKeysOrderTheList)
{
    auto values = [this](const std::string& sort, const char* field) {
        std::vector<json> result;
        for (const auto& t : GetData("/api/v2/toons/toons?per_page=100&sort=" + sort))
            result.push_back(t[field]);
        return result;
    };
    auto views = values("-views", "views_count");
    // A leading minus means descending order, which is ascending when read backwards through the
    // reverse iterators. Equal neighbours pass.
    EXPECT_TRUE(std::is_sorted(views.rbegin(), views.rend()));
    auto titles = values("title", "title");
    // JSON strings compare byte by byte, so the server has to sort titles the same way; an order
    // that ignores case or follows a locale could fail here.
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end()));
    auto likes = values("-likes", "likes_count");
    EXPECT_TRUE(std::is_sorted(likes.rbegin(), likes.rend()));
    // If the server ignored the direction, both lists would be the same.
    EXPECT_NE(views, values("views", "views_count"));
}

TEST_F(ContentRoutesTest, IncludesAddOnlyWhatIsAskedFor)
{
    json bare = GetJson("/api/v2/toons/toons/5")["data"];
    for (const char* key :
         {"id", "semantic_id", "story_group_id", "slug", "type", "title", "description", "is_completed", "released_at",
          "episodes_count", "likes_count", "favorites_count", "views_count", "labels"})
        EXPECT_TRUE(bare.contains(key)) << key;
    // These are the keys used in the answer, which differ from the include names below: nextToon
    // appears as next_toon and contentLocales as locales.
    for (const char* key : {"tags", "media", "episodes", "locales", "next_toon"})
        EXPECT_FALSE(bare.contains(key)) << key;

    // The bracketed fields parameter addresses the episodes nested in the title; when episodes are
    // listed directly, a plain fields=metadata does the same.
    json full = GetJson(
        "/api/v2/toons/toons/5?include=media,tags,episodes,nextToon,nextToon.media,contentLocales&fields[episodes]=metadata")
        ["data"];
    EXPECT_EQ(full["episodes"].size(), full["episodes_count"].get<size_t>());
    EXPECT_TRUE(full["episodes"][0].contains("metadata"));
    EXPECT_TRUE(full["locales"].is_array());
    ASSERT_TRUE(full["next_toon"].is_object());
    EXPECT_TRUE(full["next_toon"].contains("media"));
    // Includes do not pass down by themselves: tags was asked for the title only, while
    // nextToon.media names the media of the next title explicitly.
    EXPECT_FALSE(full["next_toon"].contains("tags"));
    std::set<std::string> collections;
    for (const auto& m : full["media"]) {
        collections.insert(m["collection"]);
        // Each key must be a plain number followed by w. For "800w" the conversion reads 800 and
        // rebuilds the same text, while "0800w" would come back as "800w" and fail.
        for (const auto& [size, url] : m["urls"].items()) {
            EXPECT_EQ(size.back(), 'w');
            EXPECT_EQ(std::to_string(std::stoi(size)) + "w", size);
        }
    }
    for (const char* c : {"cover_vertical", "cover_horizontal", "sharing"})
        EXPECT_TRUE(collections.count(c)) << c;
    // In the path, an id that is not a number counts as not found, unlike in filter[id], where it
    // is a bad request.
    EXPECT_EQ(Get("/api/v2/toons/toons/999")->status, 404);
    EXPECT_EQ(Get("/api/v2/toons/toons/abc")->status, 404);
}

TEST_F(ContentRoutesTest, EpisodeEndpointsHaveTheirShapes)
{
    json list = GetJson("/api/v2/toons/1/episodes?include=media,toon&per_page=5");
    ASSERT_EQ(list["data"].size(), 5u);
    const json& episode = list["data"][0];
    for (const char* key : {"id", "number", "title", "released_at", "locales", "semantic_id", "media", "toon"})
        EXPECT_TRUE(episode.contains(key)) << key;
    EXPECT_EQ(episode["toon"]["id"], 1);
    // Each episode has its own sharing picture, in the size a share attaches.
    const json* sharing = nullptr;
    // The pointer refers into the list fetched above, so it stays valid as long as that list is
    // not changed.
    for (const auto& m : episode["media"])
        if (m["collection"] == "sharing")
            sharing = &m;
    ASSERT_NE(sharing, nullptr);
    // Previews show the vertical cover beside the horizontal one of the cards.
    std::set<std::string> episodeCollections;
    for (const auto& m : episode["media"])
        episodeCollections.insert(m["collection"].get<std::string>());
    EXPECT_EQ(episodeCollections, (std::set<std::string>{"cover_vertical", "cover_horizontal", "sharing"}));
    // The file name carries the episode id and the picture size: for id 7 the address must contain
    // "episode7-sharing_1200_630".
    const std::string sharingUrl = (*sharing)["urls"]["1200w"];
    EXPECT_NE(sharingUrl.find("episode" + std::to_string(episode["id"].get<int>()) + "-sharing_1200_630"),
              std::string::npos);
    const std::string e = std::to_string(episode["id"].get<int>());
    EXPECT_EQ(GetJson("/api/v2/toons/1/episodes/" + e)["data"]["id"], episode["id"]);
    EXPECT_EQ(Get("/api/v2/toons/2/episodes/" + e)->status, 404); // not an episode of title 2
    // The total counts the episodes left after filtering, not those of the whole title.
    EXPECT_EQ(GetJson("/api/v2/toons/1/episodes?filter[id]=" + e)["meta"]["total"], 1);

    json strip = GetJson("/api/v2/toons/1/episodes/" + e + "/strip")["data"];
    for (const char* key : {"id", "locale", "version", "released_at", "media", "current_position", "max_position"})
        EXPECT_TRUE(strip.contains(key)) << key;
    EXPECT_TRUE(GetJson("/api/v1/toons/1/episodes/" + e + "/strip")["data"].contains("last_slice"));
    EXPECT_EQ(Get("/api/v2/toons/1/episodes/" + e + "/chapter")->status, 404); // a comic has no chapter

    // Title 13 is a novel, and further down 27 is an audio title and 21 a show; these ids follow
    // from the seeded catalogue.
    json novelEpisode = GetJson("/api/v2/toons/13/episodes")["data"][0];
    const std::string n = std::to_string(novelEpisode["id"].get<int>());
    json chapter = GetJson("/api/v2/toons/13/episodes/" + n + "/chapter?includeTextMesh=1")["data"];
    const std::string text = chapter["text_mesh_pro"];
    // Lines are separated, not ended, by newlines, so a text with two of them has three lines and
    // a max_position of 3. A trailing newline would break the equality.
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1, chapter["max_position"].get<int>());
    // The general content path wraps the answer by kind: a novel fills chapter and leaves strip
    // present but null.
    json content = GetJson("/api/v2/toons/13/episodes/" + n + "/content")["data"];
    EXPECT_TRUE(content["content"]["chapter"].is_object());
    EXPECT_TRUE(content["content"]["strip"].is_null());

    json audioEpisode = GetJson("/api/v2/toons/27/episodes?fields=metadata")["data"][0];
    EXPECT_FALSE(audioEpisode["metadata"]["audioDurations"].empty());
    json audio =
        GetJson("/api/v2/toons/27/episodes/" + std::to_string(audioEpisode["id"].get<int>()) + "/audio")["data"];
    // Audio content is a list of entries with a speaker each, while a strip or a chapter is a
    // single object.
    ASSERT_TRUE(audio.is_array());
    EXPECT_TRUE(audio[0]["speaker"]["semantic_id"].is_string());
    json showEpisode = GetJson("/api/v2/toons/21/episodes")["data"][0];
    json video =
        GetJson("/api/v2/toons/21/episodes/" + std::to_string(showEpisode["id"].get<int>()) + "/video")["data"];
    EXPECT_TRUE(video["playback"]["hls"].is_string());
    EXPECT_TRUE(video["locale_breakdown"]["audio"].is_object());
}

TEST_F(ContentRoutesTest, SlicesAreWebpFilesOfTheSizeTheirNameGives)
{
    json episode = GetJson("/api/v2/toons/1/episodes")["data"][0];
    json strip = GetJson("/api/v2/toons/1/episodes/" + std::to_string(episode["id"].get<int>()) + "/strip")["data"];
    ASSERT_FALSE(strip["media"].empty());
    // For a strip, max_position is the number of slices.
    EXPECT_EQ(strip["media"].size(), strip["max_position"].get<size_t>());
    for (size_t i = 0; i < 2; ++i) {
        const std::string url = strip["media"][i]["urls"]["800w"];
        const std::string prefix = "http://127.0.0.1:" + std::to_string(_port);
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the address begins with the server's own prefix, which is cut off for the request below.
        ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
        // Reads the size from the end of the name. In "x_800_1200.webp" the dot is at 10, h is 5
        // and w is 1, which gives the width "800" and the height "1200". Underscores earlier in
        // the name do no harm.
        const size_t dot = url.rfind('.'), h = url.rfind('_', dot), w = url.rfind('_', h - 1);
        const int width = std::stoi(url.substr(w + 1, h - w - 1)), height = std::stoi(url.substr(h + 1, dot - h - 1));
        auto res = Get(url.substr(prefix.size()));
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/webp");
        int decodedWidth = 0, decodedHeight = 0;
        // Reads the dimensions from the image header without decoding the pixels, and returns zero
        // if the data is not valid WebP.
        ASSERT_TRUE(WebPGetInfo(reinterpret_cast<const uint8_t*>(res->body.data()), res->body.size(), &decodedWidth,
                                &decodedHeight));
        EXPECT_EQ(decodedWidth, width);
        EXPECT_EQ(decodedHeight, height);
    }
    // A width of zero, a width of 5000 and a name without a size each give 404.
    for (const char* bad : {"/content/images/x_0_10.webp", "/content/images/x_5000_10.webp", "/content/images/x.webp"})
        EXPECT_EQ(Get(bad)->status, 404) << bad;
}

TEST_F(ContentRoutesTest, TagsStoryGroupsSearchAndBlocks)
{
    json tags = GetJson("/api/v1/tags?per_page=100");
    std::set<std::string> types;
    for (const auto& t : tags["data"])
        types.insert(t["type"]);
    // Comparing whole sets also fails on an unexpected fourth type, not just on a missing one.
    EXPECT_EQ(types, (std::set<std::string>{"genre", "generic", "content_type"}));
    for (const auto& t : GetData("/api/v1/tags?filter[type]=genre"))
        EXPECT_EQ(t["type"], "genre");
    EXPECT_EQ(GetJson("/api/v1/tags/2")["data"]["id"], 2);
    EXPECT_EQ(Get("/api/v1/tags?filter[type]=mood")->status, 400);

    const std::string group = GetJson("/api/v2/toons/toons/1")["data"]["story_group_id"];
    json stories = GetJson("/api/v2/stories/" + group + "/toons?filter[type]=comic,novel,show,audio&include=media");
    EXPECT_GT(stories["data"].size(), 1u);
    EXPECT_EQ(GetJson("/api/v2/stories/" + group + "/toons?filter[type]=novel")["data"].size(), 1u);
    // The same group reached through one of its titles must give as many entries as through its
    // own id.
    EXPECT_EQ(GetJson("/api/v2/toons/1/story-group?filter[type]=comic,novel,show,audio")["data"].size(),
              stories["data"].size());
    EXPECT_EQ(Get("/api/v2/stories/nothing/toons")->status, 404);

    // The first four bytes of a title serve as a partial word. They go into the address unescaped,
    // so title 2 has to begin with plain letters.
    const std::string word = GetJson("/api/v2/toons/toons/2")["data"]["title"].get<std::string>().substr(0, 4);
    json found = GetJson("/api/v2/toons/search?searchQuery=" + word + "&per_page=50");
    EXPECT_GE(found["meta"]["total"].get<int>(), 1);
    EXPECT_EQ(GetJson("/api/v2/toons/search?searchQuery=zzzzqq")["meta"]["total"], 0);

    json blocks = GetJson("/api/v1/blocks")["data"];
    for (const char* kind :
         {"carousel", "editors_choice", "editors_choice_v2", "genres", "offers", "ranking", "search", "spotlight"}) {
        ASSERT_TRUE(blocks[kind].is_array()) << kind;
        ASSERT_FALSE(blocks[kind].empty()) << kind;
        EXPECT_EQ(blocks[kind][0]["type"], kind);
        EXPECT_TRUE(blocks[kind][0]["slug"].is_string());
        EXPECT_TRUE(blocks[kind][0]["data"].is_object());
    }
    // Blocks are chosen by slug but grouped by type: ranking_top arrives under ranking. A type
    // that was not asked for keeps its key with an empty array.
    json only = GetJson("/api/v1/blocks?slugs=genres,ranking_top")["data"];
    EXPECT_EQ(only["genres"].size(), 1u);
    EXPECT_EQ(only["ranking"].size(), 1u);
    EXPECT_TRUE(only["carousel"].empty());
    // The catalogue's search asks for its block under the slug "search".
    json search = GetJson("/api/v1/blocks?slugs=search")["data"]["search"];
    ASSERT_EQ(search.size(), 1u);
    EXPECT_FALSE(search[0]["data"]["search_queries"].empty());

    json localization = GetJson("/api/v1/system/localization-file?timestamp=0")["data"];
    EXPECT_TRUE(localization["timestamp"].is_string());
    const std::string url = localization["url"];
    // Keeps only the path from /files/ on, because the request helper takes paths. A body that is
    // not JSON makes the parser throw, which fails the test.
    json file = json::parse(Get(url.substr(url.find("/files/")))->body);
    // The timestamp is text in the answer but a number in the file, so the number is converted
    // before comparing.
    EXPECT_EQ(std::to_string(file["timestamp"].get<int64_t>()), localization["timestamp"].get<std::string>());
    EXPECT_TRUE(file["localizationDictionary"].is_object());
}

// The app ships its onboarding titles by the semantic ids of the default seed's catalogue; the
// catalogue must not depend on the compiler that built the back end.
TEST_F(ContentRoutesTest, TheDefaultSeedHoldsTheAppsOnboardingTitlesWhateverTheCompiler)
{
    std::vector<std::string> first;
    for (const auto& t : GetData("/api/v2/toons/toons?per_page=5"))
        first.push_back(t["semantic_id"].get<std::string>());
    // The order counts as well as the names, since vectors compare element by element.
    EXPECT_EQ(first,
              (std::vector<std::string>{"wild-storm", "ashen-orchard", "paper-oath", "paper-moon", "golden-diner"}));

    std::vector<std::string> onboarding;
    for (const auto& t :
         GetData("/api/v2/toons/toons?filter[semantic_id]=wild-storm,ashen-orchard-novel,paper-oath-show,"
                 "golden-diner-audio&filter[type]=comic,novel,show,audio&include=media,tags&per_page=4"))
        onboarding.push_back(t["semantic_id"].get<std::string>());
    // Comics have the bare semantic id, while the other types here add a suffix such as -novel.
    // Four names fill the page of four exactly.
    EXPECT_EQ(onboarding,
              (std::vector<std::string>{"wild-storm", "ashen-orchard-novel", "paper-oath-show", "golden-diner-audio"}));
}

TEST_F(ContentRoutesTest, SameSeedGivesTheSameCatalogue)
{
    // Turns each title into one line of id, title, slug, views and tag ids, so that a change in
    // any of these, or in the order of titles or tags, shows up as a difference.
    auto snapshot = [this] {
        std::vector<std::string> rows;
        for (const auto& t : GetData("/api/v2/toons/toons?per_page=100&include=tags")) {
            std::string row = std::to_string(t["id"].get<int>()) + t["title"].get<std::string>() +
                              t["slug"].get<std::string>() + std::to_string(t["views_count"].get<int>());
            for (const auto& tag : t["tags"])
                row.append(",").append(std::to_string(tag["id"].get<int>()));
            rows.push_back(row);
        }
        return rows;
    };
    // Taken from the server the fixture started, so the first comparison holds only if that server
    // also uses seed 1. The rows are copies and outlast the restart.
    const auto first = snapshot();
    StopServer();
    StartServer(":memory:", 1);
    EXPECT_EQ(snapshot(), first);
    StopServer();
    StartServer(":memory:", 2);
    // A different seed has to change at least one row; otherwise the equality above would say
    // nothing about the seed.
    EXPECT_NE(snapshot(), first);
}

} // namespace
} // namespace Quillora::DevServer
