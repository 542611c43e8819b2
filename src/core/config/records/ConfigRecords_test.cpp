/*
 * Checks the config records through the JSON they are read from. A table of small texts covers the
 * validation rules, each run through one helper that parses, initialises where the type supports
 * it, and validates. Two further tests look at parsed values directly: the cooldown of a
 * placement, and enumerations read and written by name.
 */
#include "src/core/config/records/HintsConfig.h"
#include "src/core/config/records/HomeTabConfig.h"
#include "src/core/config/records/OnboardingConfig.h"
#include "src/core/config/records/PlacementsConfig.h"
#include "src/core/config/records/StoreBadgesSettings.h"
#include "src/core/config/records/TabsOrderConfig.h"

#include <gtest/gtest.h>

using namespace Orvane;

namespace {

// Each instantiation has the same signature, which lets records of different types share one table
// of function pointers.
template <class T>
bool Valid(std::string_view json)
{
    T record = Json::JsonMapper::FromJson<T>(json);
    // The branch is dropped at compile time for types without IInitializable, which need not have
    // an Initialize method. Where it exists it runs before IsValid, so validation sees the
    // initialised state.
    if constexpr (std::is_base_of_v<Platform::IInitializable, T>) {
        record.Initialize();
    }
    return record.IsValid();
}

} // namespace

TEST(ConfigRecordsTest, ValidationRules)
{
    // The smallest category that passes: distinct slugs, and a button list that is empty but
    // present, since a missing one is rejected.
    const std::string category = R"({"blocks":["a","b"],"navigationButtons":[]})";
    // Only the simple list and the "all" category vary; the other four categories stay valid, so a
    // rejected home case can only come from those two arguments.
    const auto home = [&](std::string simple, std::string all) {
        return R"({"simplePrefabIdsForSlugs":)" + simple + R"(,"all":)" + all + R"(,"shows":)" + category +
               R"(,"audio":)" + category + R"(,"toons":)" + category + R"(,"novels":)" + category + "}";
    };
    struct Case {
        const char* name;
        bool (*check)(std::string_view);
        std::string json;
        bool valid;
    };
    // Each failing row breaks one rule and sits near a row that passes. For tabs, order [1,0]
    // passes because positions may come in any sequence, while [0,1,0] fails because 0 comes
    // twice; for placements, an empty cooldown passes but unreadable text does not.
    const Case cases[] = {
        {"onboarding off", &Valid<Onboarding::OnboardingConfig>, R"({"isOnboardingEnabled":false})", true},
        {"onboarding empty", &Valid<Onboarding::OnboardingConfig>, R"({"toonSelectionConfigs":[]})", false},
        {"onboarding same title", &Valid<Onboarding::OnboardingConfig>,
         R"({"toonSelectionConfigs":[{"semanticId":"a"},{"semanticId":"b"},{"semanticId":"a"}]})", false},
        {"onboarding titles", &Valid<Onboarding::OnboardingConfig>, R"({"toonSelectionConfigs":[{"semanticId":"a"}]})",
         true},
        {"tabs absent", &Valid<TabsOrderConfig>, R"({})", true},
        {"tabs empty id", &Valid<TabsOrderConfig>, R"({"data":[{"tabSelectorId":""}]})", false},
        {"tabs same id", &Valid<TabsOrderConfig>, R"({"data":[{"tabSelectorId":"x"},{"tabSelectorId":"x"}]})", false},
        {"tabs repeated position", &Valid<TabsOrderConfig>, R"({"data":[{"tabSelectorId":"x","order":[0,1,0]}]})",
         false},
        {"tabs fine", &Valid<TabsOrderConfig>,
         R"({"data":[{"tabSelectorId":"x","order":[1,0]},{"tabSelectorId":"y"}]})", true},
        {"placements cooldowns", &Valid<PlacementsConfig>,
         R"({"placements":[{"cooldown":"00:05:00"},{"cooldown":""}]})", true},
        {"placements bad cooldown", &Valid<PlacementsConfig>, R"({"placements":[{"cooldown":"five minutes"}]})", false},
        {"home fine", &Valid<HomeTabConfig>, home(R"([{"prefabId":"t","blockSlugs":["s"]}])", category), true},
        {"home no simple list", &Valid<HomeTabConfig>, home("null", category), false},
        {"home simple without slugs", &Valid<HomeTabConfig>, home(R"([{"prefabId":"t"}])", category), false},
        {"home simple slug twice", &Valid<HomeTabConfig>,
         home(R"([{"blockSlugs":["s"]},{"blockSlugs":["s"]}])", category), false},
        {"home category missing", &Valid<HomeTabConfig>, home("[]", "null"), false},
        {"home blocks missing", &Valid<HomeTabConfig>, home("[]", R"({"navigationButtons":[]})"), false},
        {"home buttons missing", &Valid<HomeTabConfig>, home("[]", R"({"blocks":["a"]})"), false},
        {"home empty slug", &Valid<HomeTabConfig>, home("[]", R"({"blocks":["a",""],"navigationButtons":[]})"), false},
        {"home slug twice", &Valid<HomeTabConfig>, home("[]", R"({"blocks":["a","a"],"navigationButtons":[]})"), false},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the name tells
    // which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(c.check(c.json), c.valid) << c.name;
}

TEST(ConfigRecordsTest, InitialisedPlacementsReadTheirCooldown)
{
    auto config =
        Json::JsonMapper::FromJson<PlacementsConfig>(R"({"placements":[{"id":"AdPass1","cooldown":"1.02:03:04"}]})");
    // Called before CooldownTimeSpan is read, in the same order as in Valid.
    config.Initialize();
    // "1.02:03:04" reads as days.hours:minutes:seconds, which makes 93784 seconds.
    EXPECT_EQ(config.placements[0].CooldownTimeSpan,
              TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4));
    EXPECT_TRUE(config.placements[0].IsUnlimited()) << "no daily limit given";
}

TEST(ConfigRecordsTest, EnumerationsTravelByName)
{
    // One type is given by name and the other by number, as the mapper accepts both; 4 is
    // SearchScreenScrollHint.
    const auto hints = Json::JsonMapper::FromJson<HintsConfig>(
        R"({"hints":[{"type":"VideoScreenOpenMenuHint","showLimit":2},{"type":4}]})");
    // ASSERT stops the test here, since the indexing below needs both entries.
    ASSERT_EQ(hints.hints.size(), 2u);
    EXPECT_EQ(hints.hints[0].type, HintType::VideoScreenOpenMenuHint);
    EXPECT_EQ(hints.hints[1].type, HintType::SearchScreenScrollHint);
    ASSERT_NE(hints.TryFindHint(HintType::VideoScreenOpenMenuHint), nullptr);
    EXPECT_EQ(hints.TryFindHint(HintType::VideoScreenOpenMenuHint)->showLimit, 2);
    // The JSON has no such key, so the default must survive the parse.
    EXPECT_EQ(hints.idleTimeForNextEpisodeButtonAnimationSeconds, 5.0f);

    Store::StoreBadgesSettings badges;
    badges.badges.push_back({"sale", Store::StoreBadgeType::Sale, "", "", ""});
    const std::string text = Json::JsonMapper::ToJson(badges);
    // The member is templateType but its key is "prefabType"; the search also expects no space
    // after the colon.
    EXPECT_NE(text.find(R"("prefabType":"Sale")"), std::string::npos) << text;
    // Reading the text back closes the round trip from value to name to value.
    EXPECT_EQ(Json::JsonMapper::FromJson<Store::StoreBadgesSettings>(text).badges[0].templateType,
              Store::StoreBadgeType::Sale);
}
