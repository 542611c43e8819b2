/*
 * Checks how JSON turns into content records and what the records then work out from it. Some
 * tests pass JSON text or fixture files through JsonMapper and pin the result for absent,
 * malformed or differently cased input. Others cover the access type, ids, content type and view
 * ids that the records' own methods derive. Each test builds its own records, and ASSERT checks
 * stand before the dereferences that depend on them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/backend/records/BlockResponseData.h"
#include "src/backend/records/ConfigurableToonsResponseData.h"
#include "src/backend/records/ConfigurableToonsResponseDataTypeSuffix.h"
#include "src/backend/records/EpisodeAccessData.h"
#include "src/backend/records/GenresResponseData.h"
#include "src/backend/records/MarkableToonResource.h"
#include "src/backend/records/ProtocolFixtures_testsupport.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonProgressData.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/responses/GetUserAccessResponse.h"
#include "src/backend/records/responses/ListPublishedToonsResponse.h"
#include "src/core/json/JsonMapper.h"

namespace Orvane::Protocol {
namespace {

using Json::JsonMapper;

// A list must be tested for null before use: null means the JSON had no list, an empty one that it
// had a list without entries. An explicit null, as for "tags", and a member left out, as "media"
// is, both end as a null list.
TEST(ContentRecordsTest, AbsentListsStayNullUnlikeEmptyOnes)
{
    const auto bare = JsonMapper::FromJson<ToonResource>(R"({"id": 1, "tags": null})");
    EXPECT_FALSE(bare.tags);
    EXPECT_FALSE(bare.media);
    EXPECT_FALSE(bare.episodes);
    EXPECT_FALSE(bare.labels);
    EXPECT_FALSE(bare.locales);
    EXPECT_FALSE(bare.nextToon);

    const auto empty = JsonMapper::FromJson<ToonResource>(R"({"id": 1, "tags": [], "labels": []})");
    ASSERT_TRUE(empty.tags);
    EXPECT_TRUE(empty.tags->empty());
    ASSERT_TRUE(empty.labels);
    EXPECT_TRUE(empty.labels->empty());

    const auto progress = JsonMapper::FromJson<ToonProgressData>(R"({"next_episode": 3})");
    EXPECT_EQ(progress.nextEpisode, 3);
    EXPECT_FALSE(progress.episodeProgress);
}

// Parsing does not fail on missing members; they keep the value their declaration gives them. A 0
// or an empty text can therefore also mean that nothing was sent.
TEST(ContentRecordsTest, AbsentMembersKeepDefaults)
{
    const auto toon = JsonMapper::FromJson<ToonResource>(R"({"id": 8})");
    EXPECT_EQ(toon.Id(), 8);
    EXPECT_EQ(toon.title, "");
    EXPECT_FALSE(toon.isCompleted);
    EXPECT_FALSE(toon.releasedAt);
    EXPECT_EQ(toon.episodesCount, 0);

    const auto empty = JsonMapper::FromJson<ListPublishedToonsResponse>("");
    EXPECT_FALSE(empty.data);
    EXPECT_FALSE(empty.links);
    EXPECT_FALSE(empty.meta);

    // On this page from and to are unset rather than 0, yet the total is still 40.
    const auto page = JsonMapper::FromJson<ListPublishedToonsResponse>(Testing::ReadProtocolFixture("empty_page.json"));
    ASSERT_TRUE(page.meta);
    EXPECT_FALSE(page.meta->from);
    EXPECT_FALSE(page.meta->to);
    EXPECT_EQ(page.meta->total, 40);
}

// Damage stays local to the entry or member that has it. The string "oops" cannot be a record and
// is dropped, so four entries give three and the title "C" moves up to index 1. Its unusable id
// falls back to 0 and its tags, an object instead of a list, to null, but its title survives.
TEST(ContentRecordsTest, OneBadItemLeavesTheRestOfThePage)
{
    const auto page = JsonMapper::FromJson<ListPublishedToonsResponse>(
        R"({"data": [{"id": 1, "title": "A"}, "oops", {"id": {"x": 1}, "title": "C", "tags": {"id": 3}}, {"id": 4}],
            "meta": {"total": "many", "per_page": 20}})");
    ASSERT_TRUE(page.data);
    ASSERT_EQ(page.data->size(), 3u);
    EXPECT_EQ(page.data->at(0)->title, "A");
    EXPECT_EQ(page.data->at(1)->id, 0);
    EXPECT_EQ(page.data->at(1)->title, "C");
    EXPECT_FALSE(page.data->at(1)->tags);
    EXPECT_EQ(page.data->at(2)->id, 4);
    // "many" is not a number, so the total stays 0, while per_page beside it is still read.
    EXPECT_EQ(page.meta->total, 0);
    EXPECT_EQ(page.meta->perPage, 20);
}

// The rows pair both values of isFree with and without an expiry. The first shows that free wins
// even when an expiry is set; the expiry decides only for an episode that is not free.
TEST(ContentRecordsTest, EpisodeAccessType)
{
    struct Case {
        bool isFree;
        const char* expiresAt;
        const char* expected;
    };
    const std::vector<Case> cases{
        {true, "1700007200", "free"},
        {true, "", "free"},
        {false, "1700007200", "time_pass"},
        {false, "", "coins"},
    };
    for (const auto& c : cases) {
        EpisodeAccessData access;
        access.isFree = c.isFree;
        access.accessExpiresAt = c.expiresAt;
        // The streamed inputs tell which row failed, since all rows share this line.
        EXPECT_EQ(access.AccessType(), c.expected) << c.isFree << " " << c.expiresAt;
    }
}

// The same record comes in two shapes: bare, read by ToonAccessData, or inside "data", read by
// GetUserAccessResponse. Reading the wrapped shape as the bare record raises no error; its members
// just stay unset. A wrong choice of type therefore shows up only as missing values.
TEST(ContentRecordsTest, AccessBodyIsTheRecordItself)
{
    const std::string bare = Testing::ReadProtocolFixture("toon_access.json");
    const auto access = JsonMapper::FromJson<ToonAccessData>(bare);
    EXPECT_EQ(access.episodePrice, 5);
    ASSERT_TRUE(access.episodes);
    EXPECT_EQ(access.episodes->at(1).AccessType(), "time_pass");

    const std::string wrapped = R"({"data": )" + bare + "}";
    const auto unwrapped = JsonMapper::FromJson<ToonAccessData>(wrapped);
    EXPECT_FALSE(unwrapped.episodePrice);
    EXPECT_FALSE(unwrapped.episodes);
    const auto response = JsonMapper::FromJson<GetUserAccessResponse>(wrapped);
    ASSERT_TRUE(response.data);
    EXPECT_EQ(response.data->bulkPrice, 90);
}

// The "id" values 999 and 7 are decoys: Id() must come from "toon_id" and "episode_id", whatever
// else the JSON carries.
TEST(ContentRecordsTest, IdsOfMarksAndProgressAreTheirSubjects)
{
    const auto mark = JsonMapper::FromJson<MarkableToonResource>(R"({"created_at": 5, "toon_id": 41, "id": 999})");
    EXPECT_EQ(mark.Id(), 41);
    const auto progress = JsonMapper::FromJson<EpisodeProgressData>(R"({"episode_id": 502, "id": 7})");
    EXPECT_EQ(progress.Id(), 502);
}

// Letter case is ignored in member names, so "ID" and "TYPE" fill id and type. In BlockContentType
// below, the case of a value does matter.
TEST(ContentRecordsTest, NamesMatchInAnotherLetterCase)
{
    const auto toon = JsonMapper::FromJson<ToonResource>(R"({"ID": 3, "Semantic_Id": "x", "TYPE": "novel"})");
    EXPECT_EQ(toon.id, 3);
    EXPECT_EQ(toon.semanticId, "x");
    EXPECT_EQ(toon.type, "novel");
}

// Returns the view id by value because the parsed block is a temporary. TData, not the JSON's
// "type", decides which GetTypeSuffix runs.
template <class TData>
std::string PrefabIdOf(const char* json)
{
    return JsonMapper::FromJson<BlockResponseData<TData>>(json).GetPrefabId();
}

// The ids are computed while the table is built, so the loop only compares. With a null first
// title the result is "ec", not "ec-show": the null keeps its place in the list and later titles
// are not tried. The carousel row has a content type and a title as well, but its data type leaves
// the suffix empty.
TEST(ContentRecordsTest, BlockViewId)
{
    using EditorsChoice = ConfigurableToonsResponseDataTypeSuffix;
    struct Case {
        const char* name;
        std::string prefabId;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"editor's choice with a content type",
         PrefabIdOf<EditorsChoice>(R"({"type": "ec", "data": {"content_type": "novel", "toons": [{"type": "show"}]}})"),
         "ec-novel"},
        {"editor's choice takes its first title's type",
         PrefabIdOf<EditorsChoice>(
             R"({"type": "ec", "data": {"content_type": "", "toons": [{"type": "show"}, {"type": "comic"}]}})"),
         "ec-show"},
        {"editor's choice without titles", PrefabIdOf<EditorsChoice>(R"({"type": "ec", "data": {"toons": []}})"), "ec"},
        {"editor's choice without a title list", PrefabIdOf<EditorsChoice>(R"({"type": "ec", "data": {}})"), "ec"},
        {"editor's choice without data", PrefabIdOf<EditorsChoice>(R"({"type": "ec"})"), "ec"},
        {"editor's choice whose first title is null",
         PrefabIdOf<EditorsChoice>(R"({"type": "ec", "data": {"toons": [null, {"type": "show"}]}})"), "ec"},
        {"carousel ignores its content type",
         PrefabIdOf<ConfigurableToonsResponseData>(
             R"({"type": "carousel", "data": {"content_type": "novel", "toons": [{"type": "show"}]}})"),
         "carousel"},
        {"genres", PrefabIdOf<GenresResponseData>(R"({"type": "genres", "data": {"genres": []}})"), "genres"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.prefabId, c.expected) << c.name;
}

// An unmatched text gives an empty optional rather than an error, so callers must check before
// using the type.
TEST(ContentRecordsTest, BlockContentType)
{
    ConfigurableToonsResponseData data;
    data.contentType = "audio";
    EXPECT_EQ(data.GetToonType(), ToonTypeSingle::Audio);
    data.contentType = "Audio";
    EXPECT_FALSE(data.GetToonType());
}

} // namespace
} // namespace Orvane::Protocol
