/*
 * Checks the lookup of a title by content type, from parsed JSON to the returned flag and pointer.
 * Each case gives a body, the type asked for and the id expected back.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "src/backend/records/responses/GetStoryToonsResponseV2.h"
#include "src/core/json/JsonMapper.h"

namespace Orvane::Protocol {
namespace {

using Json::JsonMapper;

TEST(GetStoryToonsResponseV2Test, FindsTheFirstTitleOfAType)
{
    struct Case {
        const char* name;
        const char* json;
        ToonTypeSingle type;
        int expectedId; // 0: not found
    };
    // With the ids 1 "Audio" and 5 "audio", asking for Audio must give 5, as the text is matched
    // with case. The unknown "podcast" and the entry without a type must not pass for Comic
    // either.
    const std::vector<Case> cases{
        {"match", R"({"data": [{"id": 1, "type": "comic"}, {"id": 2, "type": "novel"}]})", ToonTypeSingle::Novel, 2},
        {"first of two", R"({"data": [{"id": 3, "type": "show"}, {"id": 4, "type": "show"}]})", ToonTypeSingle::Show,
         3},
        {"no such type", R"({"data": [{"id": 1, "type": "comic"}]})", ToonTypeSingle::Audio, 0},
        {"type texts match exactly", R"({"data": [{"id": 1, "type": "Audio"}, {"id": 5, "type": "audio"}]})",
         ToonTypeSingle::Audio, 5},
        {"unknown type never matches", R"({"data": [{"id": 1, "type": "podcast"}, {"id": 6}]})", ToonTypeSingle::Comic,
         0},
        {"null entries", R"({"data": [null, {"id": 7, "type": "comic"}]})", ToonTypeSingle::Comic, 7},
        {"empty array", R"({"data": []})", ToonTypeSingle::Comic, 0},
        {"no data", R"({})", ToonTypeSingle::Comic, 0},
    };
    for (const auto& c : cases) {
        const auto response = JsonMapper::FromJson<GetStoryToonsResponseV2>(c.json);
        // Starts out non-null, so the check for null after a miss proves that the lookup cleared
        // it.
        auto toon = std::make_shared<ToonResource>();
        const bool found = response.TryGetToonByType(c.type, toon);
        EXPECT_EQ(found, c.expectedId != 0) << c.name;
        if (c.expectedId != 0) {
            // Ends the test on null, before the id is read through the pointer.
            ASSERT_TRUE(toon) << c.name;
            EXPECT_EQ(toon->id, c.expectedId) << c.name;
        } else {
            EXPECT_FALSE(toon) << c.name;
        }
    }
}

} // namespace
} // namespace Orvane::Protocol
