/*
 * Checks how the community records are read from JSON and how request addresses are built. The
 * cases cover genders in each accepted form, empty answers that give default records, and the
 * optional story group parameter.
 */
#include "src/community/UgmcClientRequest.h"
#include "src/community/UgmcRecords.h"

#include "src/core/json/JsonMapper.h"

#include <gtest/gtest.h>

namespace Orvane::Protocol::Ugmc {
namespace {

TEST(UgmcRecordsTest, TheGenderIsReadAsItsNumberOrItsName)
{
    struct Case {
        const char* json;
        KmoGender expected;
    };
    // The text "1" is no name and so is read as a number, giving Female. "Robot" and null expect
    // Male because that is the field's default, which an unreadable gender leaves in place.
    for (const Case c :
         {Case{"2", KmoGender::NonBinary}, Case{"\"Alien\"", KmoGender::Alien}, Case{"\"female\"", KmoGender::Female},
          Case{"\"1\"", KmoGender::Female}, Case{"\"Robot\"", KmoGender::Male}, Case{"null", KmoGender::Male}}) {
        const auto bot =
            Json::JsonMapper::FromJson<QlBotInfo>(std::string(R"({"handle": "h", "gender": )") + c.json + "}");
        EXPECT_EQ(bot.gender, c.expected) << c.json;
        EXPECT_EQ(bot.handle, "h") << "the rest is read: " << c.json;
    }
}

TEST(UgmcRecordsTest, BareAnswersAndEmptyTextsGiveTheRecordsAndTheirDefaults)
{
    const GetStoryGroupBots bots;
    EXPECT_TRUE(bots.DeserializeResponse("").empty());
    const auto list = bots.DeserializeResponse(
        R"([{"id": "1", "socialStats": {"messagesCount": 3, "userMessageCount": 5000000000}, "tags": [{"viewOrder": 2}]}])");
    ASSERT_EQ(list.size(), 1u);
    // Five billion does not fit in 32 bits, so this fails if the field or the reader narrows the
    // count.
    EXPECT_EQ(list[0].socialStats.userMessageCount, 5000000000);
    EXPECT_EQ(list[0].tags.at(0).viewOrder, 2);

    const GetQlUserProfileRequest profile;
    const QlUserProfileInfo empty = profile.DeserializeResponse("");
    EXPECT_EQ(empty.ToString(), "name: , description: , iconUrl: , handle: , registeredAt: , followersCount: 0, "
                                "followingCount: 0, likesCount: 0");
    // The JSON sets the flag to true, so a false result shows that the key is ignored.
    const QlUserProfileInfo read =
        profile.DeserializeResponse(R"({"name": "Ann", "likesCount": 4, "IsNamedProcessed": true})");
    EXPECT_EQ(read.name, "Ann");
    EXPECT_EQ(read.likesCount, 4);
    EXPECT_FALSE(read.IsNamedProcessed) << "never read from JSON";
}

TEST(UgmcRecordsTest, TheBotsAddressCarriesTheStoryGroupOnlyWhenThereIsOne)
{
    // The space must be percent-encoded while the hyphen stays as it is.
    EXPECT_EQ(GetStoryGroupBots("story-a b").GetUrl(), "/ql/bot/storyGroupBots?storyGroupId=story-a%20b");
    // An empty group drops the whole query, not just its value.
    EXPECT_EQ(GetStoryGroupBots("").GetUrl(), "/ql/bot/storyGroupBots");
    EXPECT_EQ(GetQlUserProfileRequest().GetUrl(), "/ql/userProfile");
}

} // namespace
} // namespace Orvane::Protocol::Ugmc
