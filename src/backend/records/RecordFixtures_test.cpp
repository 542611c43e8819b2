// Every response record against a sample body: all members land in their fields, and a member
// of an unexpected type is read exactly as if it were absent, logged once, the rest kept.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/runtime/EngineLog.h"
#include "src/backend/records/ProtocolFixtures_testsupport.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonProgressData.h"
#include "src/backend/records/UnlockResponseData.h"
#include "src/backend/records/LegalConsentResponseData.h"
#include "src/backend/records/responses/AuthTokenData.h"
#include "src/backend/records/responses/CheckPvsStatusResponse.h"
#include "src/backend/records/responses/ClaimDailyCoinsResponse.h"
#include "src/backend/records/responses/CreateGhostResponseV2.h"
#include "src/backend/records/responses/GetApplovinStatusResponse.h"
#include "src/backend/records/responses/GetAudioResponse.h"
#include "src/backend/records/responses/GetBlocksResponse.h"
#include "src/backend/records/responses/GetChapterResponseV2.h"
#include "src/backend/records/responses/GetEpisodeByIdResponse.h"
#include "src/backend/records/responses/GetTagByIdResponse.h"
#include "src/backend/records/responses/ListLikesResponse.h"
#include "src/backend/records/responses/SearchResponse.h"
#include "src/backend/records/responses/ShowToonsInAStoryGroupResponseV2.h"
#include "src/backend/records/responses/GetEpisodeWithContentResponse.h"
#include "src/backend/records/responses/GetInfoResponseV2.h"
#include "src/backend/records/responses/GetLocalizationResponse.h"
#include "src/backend/records/responses/GetPingResponse.h"
#include "src/backend/records/responses/GetSkuListResponse.h"
#include "src/backend/records/responses/GetStoryToonsResponseV2.h"
#include "src/backend/records/responses/GetStripWithSlicesResponse.h"
#include "src/backend/records/responses/GetStripWithSlicesResponseV2.h"
#include "src/backend/records/responses/GetSubscriptionsListResponse.h"
#include "src/backend/records/responses/GetToonByIdResponse.h"
#include "src/backend/records/responses/GetUsersLibraryResponse.h"
#include "src/backend/records/responses/GetVideoResponse.h"
#include "src/backend/records/responses/LegalDocumentsResponse.h"
#include "src/backend/records/responses/ListAllTagsResponse.h"
#include "src/backend/records/responses/ListFavoritesResponse.h"
#include "src/backend/records/responses/ListPublishedEpisodesResponse.h"
#include "src/backend/records/responses/ListPublishedToonsResponse.h"
#include "src/backend/records/responses/ListSpeakersResponse.h"
#include "src/backend/records/responses/LoginResponse.h"
#include "src/backend/records/responses/MailerGetSubscriptionsResponse.h"
#include "src/backend/records/responses/MailerSubscribeResponse.h"
#include "src/core/json/DateTimeFormats.h"
#include "src/core/json/JsonMapper.h"
#include "platform/runtime/ScopedSwitch.h"

namespace Orvane::Protocol {
namespace {

using Json::JsonMapper;
using nlohmann::json;
using Testing::MismatchLogCounter;
using Testing::ReadProtocolFixture;

// Pairs a sample file with a record type. The type lives only inside the callable, so cases for
// different records share one vector.
struct FixtureCase {
    const char* file;
    // Parses the text into the record and writes the record back as JSON.
    std::function<std::string(std::string_view)> roundTrip;
};

// Binds T into a lambda that captures nothing. The file name is kept as a pointer, so pass a
// string literal or other text that outlives the case.
template <class T>
FixtureCase Case(const char* file)
{
    return {file, [](std::string_view text) { return JsonMapper::ToJson(JsonMapper::FromJson<T>(text)); }};
}

// Built on the first call and then shared by both tests, so a new row puts its record through both
// of them. A sample may serve several records: "toons_page.json" is read as a published list and
// as a search result. "empty_page.json" runs the published list again without relying on the
// contents of the full page.
const std::vector<FixtureCase>& Cases()
{
    static const std::vector<FixtureCase> cases{
        Case<GetToonByIdResponse>("toon_by_id.json"),
        Case<ListPublishedToonsResponse>("toons_page.json"),
        Case<ListPublishedEpisodesResponse>("episodes_page.json"),
        Case<GetEpisodeByIdResponse>("episode_by_id.json"),
        Case<GetTagByIdResponse>("tag_by_id.json"),
        Case<SearchResponse>("toons_page.json"),
        Case<ShowToonsInAStoryGroupResponseV2>("story_group.json"),
        Case<ListLikesResponse>("favorites_page.json"),
        Case<GetUsersLibraryResponse>("library_page.json"),
        Case<ListFavoritesResponse>("favorites_page.json"),
        Case<ListAllTagsResponse>("tags_page.json"),
        Case<ListPublishedToonsResponse>("empty_page.json"),
        Case<GetChapterResponseV2>("chapter_v2.json"),
        Case<GetStripWithSlicesResponseV2>("strip_v2.json"),
        Case<GetStripWithSlicesResponse>("strip.json"),
        Case<GetAudioResponse>("audio.json"),
        Case<GetVideoResponse>("video.json"),
        Case<GetEpisodeWithContentResponse>("episode_with_content.json"),
        Case<ListSpeakersResponse>("speakers.json"),
        Case<GetStoryToonsResponseV2>("story_group.json"),
        Case<GetLocalizationResponse>("localization.json"),
        Case<GetBlocksResponse>("blocks.json"),
        Case<ToonAccessData>("toon_access.json"),
        Case<UnlockResponseData>("unlock.json"),
        Case<ToonProgressData>("progress.json"),
        Case<GetInfoResponseV2>("account_info.json"),
        Case<LoginResponse>("login.json"),
        Case<CreateGhostResponseV2>("create_ghost.json"),
        Case<GetPingResponse>("ping.json"),
        Case<GetSkuListResponse>("skus.json"),
        Case<GetSubscriptionsListResponse>("subscriptions.json"),
        Case<GetApplovinStatusResponse>("applovin_status.json"),
        Case<Pvs::CheckPvsStatusResponse>("pvs_status.json"),
        Case<ClaimDailyCoinsResponse>("claim_daily_coins.json"),
        Case<LegalConsentResponseData>("legal_consent.json"),
        Case<LegalDocumentsResponse>("legal_documents.json"),
        Case<MailerGetSubscriptionsResponse>("mailer_subscriptions.json"),
        Case<MailerSubscribeResponse>("mailer_subscribe.json"),
        Case<Ugmc::AuthTokenData>("auth_token.json"),
    };
    return cases;
}

// True only if both texts parse as ISO 8601 and mean the same moment. When either one is not a
// date the answer is false, and the caller falls back to plain comparison.
bool SameDateTime(const std::string& a, const std::string& b)
{
    const auto x = Json::DateTimeFormats::ParseIso8601(a);
    const auto y = Json::DateTimeFormats::ParseIso8601(b);
    return x && y && *x == *y;
}

// Every non-null member of `sample` is in `parsed` with the same value, under the same name.
void ExpectContains(const json& sample, const json& parsed, const std::string& path)
{
    // A null in the sample asks nothing of the record, which may write the member differently or
    // leave it out.
    if (sample.is_null())
        return;
    if (sample.is_object()) {
        ASSERT_TRUE(parsed.is_object()) << path;
        // The walk follows the sample, not the parsed record, so extra members such as written
        // defaults are accepted.
        for (const auto& [name, value] : sample.items()) {
            // Must come before the lookup, because a null member may have no counterpart in the
            // output.
            if (value.is_null())
                continue;
            // Guards the next line: indexing a const json object with a missing key is undefined.
            // A failed assertion leaves only this call, so callers further up go on with the
            // remaining members.
            ASSERT_TRUE(parsed.contains(name)) << path << "/" << name << " has no field";
            ExpectContains(value, parsed[name], path + "/" + name);
        }
        return;
    }
    if (sample.is_array()) {
        ASSERT_TRUE(parsed.is_array()) << path;
        // Lists are strict where objects are lenient: three sample items read as two is a failure.
        // It also keeps the index below in range for both lists.
        ASSERT_EQ(sample.size(), parsed.size()) << path;
        for (std::size_t i = 0; i < sample.size(); ++i)
            ExpectContains(sample[i], parsed[i], path + "/" + std::to_string(i));
        return;
    }
    // Both kinds are checked first because converting a json value that is not text to std::string
    // throws. A date written back in another notation still passes.
    if (sample.is_string() && parsed.is_string() && SameDateTime(sample, parsed))
        return;
    EXPECT_EQ(sample, parsed) << path;
}

// Appends a pointer for each member and list item, a parent before its children. For
// {"data":[{"id":5}]} that is /data, /data/0 and /data/0/id. The root is not listed, so each
// collected path has a parent to remove it from.
void CollectPaths(const json& node, const json::json_pointer& at, std::vector<json::json_pointer>& out)
{
    if (node.is_object()) {
        for (const auto& [name, value] : node.items()) {
            out.push_back(at / name);
            CollectPaths(value, at / name, out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            out.push_back(at / i);
            CollectPaths(node[i], at / i, out);
        }
    }
}

// A value of a kind the member cannot take: object for text, text for number or flag,
// object for list, list for record or map.
json WrongKindFor(const json& value)
{
    // Null has no case of its own and would fall to the default; the caller skips nulls before
    // coming here.
    switch (value.type()) {
    case json::value_t::string:
        // The inner pair starts with a string, so nlohmann builds the object {"unexpected":1} and
        // not a nested array.
        return json{{"unexpected", 1}};
    case json::value_t::boolean:
        return "maybe";
    case json::value_t::array:
        return json{{"unexpected", 1}};
    case json::value_t::object:
        return json::array({1, 2});
    default:
        return "not a number";
    }
}

// Deletes the value at a path that must exist and must not be the root. The path's last token is
// text in either case, so for a list it is converted to an index. Erasing a list item closes the
// gap: removing /1 from [a,b,c] leaves [a,c].
void Remove(json& document, const json::json_pointer& path)
{
    json& parent = document[path.parent_pointer()];
    if (parent.is_array())
        parent.erase(static_cast<std::size_t>(std::stoul(path.back())));
    else
        parent.erase(path.back());
}

// Sends each sample through its record and back, then looks for the sample's content in the
// result. A member with no matching field, or one read into the wrong field, shows up as a missing
// or different value.
TEST(RecordFixturesTest, EverySampleMemberLandsInItsField)
{
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.file);
        const std::string text = ReadProtocolFixture(c.file);
        // A new counter per case, created before parsing, so its count belongs to this sample
        // alone.
        MismatchLogCounter log;
        const json parsed = json::parse(c.roundTrip(text));
        // Runs before the content check, so a reader complaint is reported with its message beside
        // any difference it caused.
        EXPECT_EQ(log.Count(), 0) << log.Last();
        ExpectContains(json::parse(text), parsed, "");
    }
}

// For each non-null value in a sample, compares two variants: one with the value replaced by a
// wrong kind, one with it removed. Both must read to the same record. For a list item this means a
// bad item is dropped and the others kept, not replaced by an empty entry.
TEST(RecordFixturesTest, WrongTypedMemberIsReadAsIfAbsentAndLoggedOnce)
{
    // Held for the whole test, since each mutation below is expected to log a line.
    auto quiet = Platform::QuietDefaultLogSink();
    for (const auto& c : Cases()) {
        const json sample = json::parse(ReadProtocolFixture(c.file));
        std::vector<json::json_pointer> paths;
        CollectPaths(sample, json::json_pointer(), paths);
        for (const auto& path : paths) {
            // A null gives no hint of the member's type, so no wrong kind can be chosen for it.
            if (sample[path].is_null())
                continue;
            SCOPED_TRACE(std::string(c.file) + " " + path.to_string());
            // Starts from a fresh copy, so only one value is damaged at a time and the paths stay
            // valid.
            json mutated = sample;
            mutated[path] = WrongKindFor(sample[path]);
            json removed = sample;
            Remove(removed, path);

            MismatchLogCounter log;
            // Declared outside the macro because the result is needed after it. A throw here ends
            // the whole test, not just this path.
            std::string fromMutated;
            ASSERT_NO_THROW(fromMutated = c.roundTrip(mutated.dump()));
            // Must be checked before the second parse below, so that only the damaged variant is
            // counted. Replacing a whole object or list also counts once, not once per value lost
            // inside it.
            EXPECT_EQ(log.Count(), 1);
            // Comparing the written JSON covers the complete record, including the defaults left
            // in the untouched fields.
            EXPECT_EQ(fromMutated, c.roundTrip(removed.dump()));
        }
    }
}

} // namespace
} // namespace Orvane::Protocol
