/*
 * Checks that cached title texts equal, byte for byte, what the JSON library dumps for the same
 * content. The first test compares the writer directly with CatalogueJson over all titles and many
 * include sets; the second does it through the server's list and search routes. Both also change
 * the counts between reads, so numbers stuck in a kept text would show up.
 */
#include "devserver/TitleTexts.h"

#include <gtest/gtest.h>

#include "devserver/CatalogueJson.h"
#include "devserver/DevServer_testsupport.h"

namespace Quillora::DevServer {
namespace {

using nlohmann::json;

// Each call writes into a fresh string, while the caller passes the same TitleTexts along, so
// later calls can meet texts kept by earlier ones.
std::string Written(TitleTexts& texts, const CatalogueToon& toon, const std::vector<std::string>& include,
                    bool metadata, const std::string& baseUrl, const std::map<int, int>& likes,
                    const std::map<int, int>& favorites)
{
    std::string text;
    JsonWriter out(text);
    texts.Write(out, toon, include, metadata, baseUrl, likes, favorites);
    return text;
}

// Every title, every include the records know, as the records' document dumps them.
TEST(TitleTexts, WritesEveryTitleAsItsRecordDumpsWithTheCurrentCounts)
{
    const Catalogue catalogue(1);
    TitleTexts texts(catalogue);
    // The sets include an empty one, one that repeats another in a different order with a
    // duplicate, and nextToon.media without nextToon, which must add nothing.
    const std::vector<std::vector<std::string>> includes{
        {},
        {"media", "tags"},
        {"tags", "media", "media"},
        {"mediaCount", "mediaExists", "contentLocales"},
        {"media", "mediaCount"},
        {"episodes"},
        {"nextToon"},
        {"nextToon", "nextToon.media", "nextToon.tags"},
        {"nextToon.media"},
        {"media", "mediaCount", "mediaExists", "episodes", "tags", "nextToon", "nextToon.media", "nextToon.tags",
         "contentLocales"},
    };
    // Counts on some titles, among them next titles; then other counts for the same kept texts.
    std::map<int, int> likes, favorites;
    // The two rules overlap on purpose-built remainders: title 3 gets 21 likes only, title 5 gets
    // 1005 favourites only, and title 9 gets both, 63 and 1009. Mixed-up counts would therefore
    // differ.
    for (const auto& toon : catalogue.Toons()) {
        if (toon.id % 3 == 0)
            likes[toon.id] = toon.id * 7;
        if (toon.id % 4 == 1)
            favorites[toon.id] = 1000 + toon.id;
    }
    const std::map<int, int> otherLikes{{1, 5}, {2, 1}}, otherFavorites{{3, 2}};
    bool sawNext = false;
    // The second round keeps the address and changes the counts, so kept texts need new numbers.
    // The third changes the address, so texts holding the old one must be dropped.
    for (const auto& [baseUrl, likesNow, favoritesNow] :
         {std::tuple{std::string("http://127.0.0.1:1234"), likes, favorites},
          std::tuple{std::string("http://127.0.0.1:1234"), otherLikes, otherFavorites},
          std::tuple{std::string("http://127.0.0.1:99"), likes, favorites}}) {
        // The expected side is built anew for each round and has no part in the cache under test.
        const CatalogueJson records(catalogue, baseUrl, likesNow, favoritesNow);
        for (const auto& toon : catalogue.Toons()) {
            sawNext = sawNext || toon.nextToonId.has_value();
            for (const auto& include : includes)
                for (bool metadata : {false, true}) {
                    // Names the title, include set and address when a comparison fails inside
                    // these nested loops.
                    SCOPED_TRACE("title " + std::to_string(toon.id) + " " + json(include).dump() + " " + baseUrl);
                    EXPECT_EQ(Written(texts, toon, include, metadata, baseUrl, likesNow, favoritesNow),
                              records.Toon(toon, include, metadata).dump());
                }
        }
    }
    // Guards the nextToon cases: if no title had a next one, they would pass while comparing
    // nothing but null.
    EXPECT_TRUE(sawNext);
}

class TitlePageAnswers : public DevServerFixture { };

// The answers written as text are what a document tree holding the same content dumps.
TEST_F(TitlePageAnswers, AreTheCanonicalDumpOfTheirContent)
{
    const std::string token = CreateGhost();
    // Marks some titles first, so the answers below contain counts that differ from the
    // catalogue's base values.
    for (const char* mark : {"/api/v1/toons/3/like", "/api/v1/toons/9/like", "/api/v1/toons/5/favorite"})
        ASSERT_EQ(Post(mark, Auth(token))->status, 200) << mark;
    const char* queries[] = {
        "/api/v2/toons/toons",
        "/api/v2/toons/toons?filter[type]=comic,novel,show,audio&include=media,tags&sort=-views&page=1&per_page=20",
        "/api/v2/toons/toons?page=2",
        "/api/v2/toons/toons?page=9",
        "/api/v2/toons/toons?per_page=100&include=episodes,nextToon,nextToon.tags&fields[episodes]=metadata",
        "/api/v2/toons/toons?filter[id]=3,9&sort=-likes&include=mediaCount,contentLocales",
        "/api/v2/toons/toons?filter[id]=999",
        "/api/v2/toons/search?searchQuery=the&include=media&per_page=5&page=2",
        "/api/v1/tags?per_page=3",
        "/api/v1/toons/likes?include=toon,toon.media",
    };
    for (const char* query : queries) {
        auto res = Get(query, Auth(token));
        ASSERT_TRUE(res) << query;
        ASSERT_EQ(res->status, 200) << query << " " << res->body;
        const json body = json::parse(res->body);
        // Parsing and dumping again sorts the keys and drops extra whitespace, so equality shows
        // that the hand-written text has the library's key order, spacing and escaping.
        EXPECT_EQ(res->body, body.dump()) << query;
        EXPECT_TRUE(body["data"].is_array()) << query;
    }
    // The counts follow the marks.
    const json liked = GetData("/api/v2/toons/toons?filter[id]=3", Auth(token))[0];
    // The like comes from a second account, since the first has marked this title already. The
    // count read before it must then rise by exactly one.
    ASSERT_EQ(Post("/api/v1/toons/3/like", Auth(CreateGhost("device-2")))->status, 200);
    EXPECT_EQ(GetData("/api/v2/toons/toons?filter[id]=3")[0]["likes_count"], liked["likes_count"].get<int>() + 1);
}

} // namespace
} // namespace Quillora::DevServer
