/*
 * Checks the walk over the block lists, the lookup by slug and the typed data of single blocks.
 * Most expectations rest on the shared fixture blocks.json, so a change there changes them too;
 * the cases for missing or malformed lists carry their own JSON.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/backend/records/ProtocolFixtures_testsupport.h"
#include "src/backend/records/responses/GetBlocksResponse.h"
#include "src/core/json/JsonMapper.h"

namespace Orvane::Protocol {
namespace {

using Json::JsonMapper;

// Dereferences each block unchecked, so it relies on the walk never yielding null. Repeated slugs
// are kept.
std::vector<std::string> SlugsInWalkOrder(const GetBlocksResponse& response)
{
    std::vector<std::string> slugs;
    for (const auto& block : response.EnumerateBlockResponses())
        slugs.push_back(block->slug);
    return slugs;
}

TEST(GetBlocksResponseTest, WalksTheListsInTheirFixedOrder)
{
    const auto response = JsonMapper::FromJson<GetBlocksResponse>(Testing::ReadProtocolFixture("blocks.json"));
    // "home-top" is expected twice: the walk does not merge blocks that share a slug.
    EXPECT_EQ(SlugsInWalkOrder(response),
              (std::vector<std::string>{"home-top", "home-top", "ec-first", "ec-empty", "home-genres", "home-offers",
                                        "home-ranking", "home-search", "home-spotlight"}));
}

TEST(GetBlocksResponseTest, FirstBlockOfASlugWins)
{
    const auto response = JsonMapper::FromJson<GetBlocksResponse>(Testing::ReadProtocolFixture("blocks.json"));
    const auto top = response.GetBlockBySlug("home-top");
    ASSERT_TRUE(top);
    // Two blocks have this slug; the type shows that the one from the carousel list was taken.
    EXPECT_EQ(top->type, "carousel");
    EXPECT_EQ(top->GetPrefabId(), "carousel");

    const auto first = response.GetBlockBySlug("ec-first");
    ASSERT_TRUE(first);
    // Here the prefab id is more than the plain type, unlike the carousel block above, whose id is
    // just "carousel".
    EXPECT_EQ(first->GetPrefabId(), "editors_choice-show");
    EXPECT_EQ(response.GetBlockBySlug("home-spotlight")->title, "Spotlight");
    // Slugs are compared with case, so the upper-case form of an existing slug finds nothing.
    EXPECT_FALSE(response.GetBlockBySlug("HOME-TOP"));
    EXPECT_FALSE(response.GetBlockBySlug(""));
}

TEST(GetBlocksResponseTest, SkipsMissingListsAndNullEntries)
{
    struct Case {
        const char* name;
        const char* json;
        std::vector<std::string> slugs;
    };
    // In the case with lists missing in between, the JSON names spotlight before genres, yet "g"
    // comes before "s": the order comes from Data and not from the body.
    const std::vector<Case> cases{
        {"no data", R"({})", {}},
        {"null data", R"({"data": null})", {}},
        {"no lists", R"({"data": {}})", {}},
        {"lists missing in between",
         R"({"data": {"spotlight": [{"slug": "s"}], "genres": [{"slug": "g"}], "editors_choice_v2": null}})",
         {"g", "s"}},
        {"null and empty entries",
         R"({"data": {"carousel": [null, {"slug": "c"}], "offers": [], "search": [null]}})",
         {"c"}},
        {"a list of the wrong kind", R"({"data": {"carousel": {"slug": "x"}, "ranking": [{"slug": "r"}]}})", {"r"}},
    };
    for (const auto& c : cases) {
        const auto response = JsonMapper::FromJson<GetBlocksResponse>(c.json);
        EXPECT_EQ(SlugsInWalkOrder(response), c.slugs) << c.name;
        for (const auto& slug : c.slugs)
            EXPECT_TRUE(response.GetBlockBySlug(slug)) << c.name << " " << slug;
        // "x" occurs only in the case where carousel is an object instead of an array; that list
        // must yield no block while ranking is still read.
        EXPECT_FALSE(response.GetBlockBySlug("x")) << c.name;
    }
}

TEST(GetBlocksResponseTest, BlocksKeepTheirData)
{
    const auto response = JsonMapper::FromJson<GetBlocksResponse>(Testing::ReadProtocolFixture("blocks.json"));
    ASSERT_TRUE(response.data && response.data->carousel);
    // Goes through the typed list, because the walk would give the block only as
    // BlockResponseData<>.
    const auto& carousel = response.data->carousel->front();
    ASSERT_TRUE(carousel->data && carousel->data->filter);
    EXPECT_EQ(carousel->data->filter->limit, 10);
    EXPECT_EQ(carousel->data->GetToonType(), ToonTypeSingle::Comic);
    ASSERT_TRUE(response.data->search);
    EXPECT_EQ(response.data->search->front()->data->searchQueries, (std::vector<std::string>{"pirates", "detective"}));
}

} // namespace
} // namespace Orvane::Protocol
