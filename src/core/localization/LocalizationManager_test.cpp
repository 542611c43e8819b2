/*
 * Checks how a LocalizationManager picks its language, looks up and fills in texts, and merges a
 * saved remote copy into the built-in ones. A harness supplies the built-in JSON, the stored
 * preferences and the device language. Several tests compare the state before and after the remote
 * update ends, because the language choice is saved and announced only at that point. ErrorLines
 * collects logged errors, so tests can demand exact messages or silence. A second, parameterized
 * fixture feeds in an absent or cut-off resource.
 */
#include "src/core/localization/LocalizationManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/core/localization/LocalizationUtility.h"

namespace Orvane::Localization {
namespace {

using Platform::SystemLanguage;
using ::testing::ElementsAre;
using Testing::ErrorLines;
using Testing::LocalizationHarness;

// The key sets differ between languages: only_en and only_ru exist in one language each, and pl
// holds a single key. The two leading blanks in episodes make trimming visible. Timestamp 100 is
// what the saved remote copies below are measured against.
constexpr const char* BuiltIn = R"json({
  "timestamp": 100,
  "localizationDictionary": {
    "en": {"episodes": "  ${count} episodes", "hello": "Hello, ${name}!", "only_en": "English only",
           "chain": "${a} and ${b}", "one": "x", "language_en": "English (track)"},
    "ru": {"episodes": "  ${count} эпизодов", "hello": "Привет, ${name}!", "only_ru": "Только русский", "one": "x"},
    "pl": {"one": "x"}
  }
})json";

class LocalizationManagerTest : public ::testing::Test {
protected:
    // Declared before the harness, so it is constructed first and destroyed last.
    Platform::Loop loop;
    LocalizationHarness harness{std::string(BuiltIn)};

    // Ends the remote step as a start without a back end would.
    static void FinishRemoteUpdate(LocalizationManager& manager)
    {
        manager.ProcessRemoteLocalization().GetResult();
        // A failed ASSERT leaves only this helper, so the calling test carries on after it.
        ASSERT_TRUE(manager.IsRemoteSynchronized());
    }
};

TEST_F(LocalizationManagerTest, MissingKeyShowsTheKeyInBracketsEvenWhenAnotherLanguageHasIt)
{
    auto manager = harness.MakeManager(SystemLanguage::English);
    ErrorLines errors;

    EXPECT_EQ(manager->GetStringByKey("only_ru"), "[only_ru]");
    // One failed lookup logs two lines in this order; ElementsAre also fails on an additional
    // line.
    EXPECT_THAT(
        errors.Lines(),
        ElementsAre("[LocalizationManager] Can't find key: only_ru for language code: en",
                    "[LocalizationManager] Couldn't find localized string with key \"only_ru\" for language code: en"));
    // Starting from a filled string shows that a failed lookup clears the output instead of
    // leaving it alone.
    std::string value = "stale";
    EXPECT_FALSE(manager->TryGetLocalizedValue("only_ru", false, value));
    EXPECT_EQ(value, "");
}

TEST_F(LocalizationManagerTest, EmptyKeyGivesEmptyTextWithoutLogging)
{
    auto manager = harness.MakeManager(SystemLanguage::English);
    ErrorLines errors;
    EXPECT_EQ(manager->GetStringByKey(""), "");
    // The overload with a substitution must stop at the empty key too, before it logs anything.
    EXPECT_EQ(manager->GetStringByKey("", "count", "5"), "");
    EXPECT_TRUE(errors.Lines().empty());
}

TEST_F(LocalizationManagerTest, SubstitutesPlaceholdersThenTrimsLeadingBlanks)
{
    auto manager = harness.MakeManager(SystemLanguage::English);
    struct Case {
        std::string key;
        std::vector<LocPair> pairs;
        std::string expected;
    };
    // Pairs are applied one after another to the text as it stands. With a first, "${a} and ${b}"
    // becomes "${b} and ${b}" and then "B and B". With b first it becomes "${a} and B", and the
    // ${b} that a brings in afterwards is not looked at again.
    const std::vector<Case> cases = {
        {"episodes", {LocPair("count", 5)}, "5 episodes"},
        {"episodes", {}, "  ${count} episodes"}, // no pair: nothing trimmed
        {"episodes", {LocPair("other", 1)}, "${count} episodes"}, // absent placeholder: only trimmed
        {"episodes", {LocPair("count", std::nullopt)}, "episodes"}, // absent substitution removes it
        {"episodes", {LocPair("count", 2.5f)}, "2.5 episodes"},
        {"hello", {LocPair("name", "${name}")}, "Hello, ${name}!"}, // a substitution holding its own placeholder
        {"chain", {LocPair("a", "${b}"), LocPair("b", "B")}, "B and B"}, // later pairs see earlier substitutions
        {"chain", {LocPair("b", "B"), LocPair("a", "${b}")}, "${b} and B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager->GetStringByKey(c.key, c.pairs), c.expected)
            << c.key << " with " << c.pairs.size() << " pairs";

    EXPECT_EQ(manager->GetStringByKey("episodes", "count", "5"), "5 episodes");
    EXPECT_EQ(manager->GetStringByKey("chain", LocPair("a", "1"), LocPair("b", "2")), "1 and 2");
    // No manager is passed here, yet the call answers, so a manager made by the harness is
    // reachable through the static extension.
    EXPECT_EQ(LocalizationExtension::Localize("episodes", "count", 7), "7 episodes");
}

TEST_F(LocalizationManagerTest, PluralKeysFollowSlavicRulesForRussianPolishAndCzech)
{
    // The saved code wins over the English device language, which puts the manager into Russian.
    harness.preferences.SetString("SavedLanguageCode", "ru");
    auto manager = harness.MakeManager(SystemLanguage::English);
    ASSERT_TRUE(manager->UseSlavicPluralizationRules());
    const std::string key1 = "key1", key24 = "key24", keyN = "keyN";
    // The expected keys ignore the sign and follow the last two digits: 11 to 14 give keyN;
    // otherwise a last digit of 1 gives key1, 2 to 4 give key24 and the rest keyN. So 111 ends in
    // 11 and gives keyN, while 104 ends in 04 and gives key24. INT64_MIN ends in 08 and gives
    // keyN; it has no positive counterpart in 64 bits, so plain negation would overflow.
    const std::vector<std::pair<std::int64_t, std::string>> slavic = {
        {1, "key1"},  {3, "key24"}, {11, "keyN"}, {22, "key24"}, {111, "keyN"},  {-2, "key24"}, {0, "keyN"},
        {21, "key1"}, {12, "keyN"}, {25, "keyN"}, {14, "keyN"},  {104, "key24"}, {-1, "key1"},  {INT64_MIN, "keyN"},
    };
    for (const auto& [value, expected] : slavic)
        EXPECT_EQ(manager->GetPluralizedKey(key1, key24, keyN, value), expected) << value;

    // Changing the stored code is enough to switch the rules of this manager, without a
    // SetLanguage call.
    harness.preferences.SetString("SavedLanguageCode", "en");
    ASSERT_FALSE(manager->UseSlavicPluralizationRules());
    // Outside the Slavic rules only 1 and -1 take key1, so 21, which is key1 in Russian, is keyN
    // here.
    const std::vector<std::pair<std::int64_t, std::string>> other = {
        {1, "key1"}, {-1, "key1"}, {0, "keyN"}, {3, "keyN"}, {21, "keyN"}};
    for (const auto& [value, expected] : other)
        EXPECT_EQ(manager->GetPluralizedKey(key1, key24, keyN, value), expected) << value;
}

TEST_F(LocalizationManagerTest, UkrainianDeviceUsesRussianWithoutSavingUntilTheRemoteUpdateEnds)
{
    auto manager = harness.MakeManager(SystemLanguage::Ukrainian);
    std::vector<std::string> events;
    auto before = manager->OnBeforeLanguageChanged().Subscribe(
        [&](const std::string& code) { events.push_back("before " + code); });
    auto after =
        manager->OnLanguageChanged().Subscribe([&](const std::string& code) { events.push_back("changed " + code); });

    // The language table maps Ukrainian to ru, so the Russian texts answer although nothing is
    // stored yet.
    EXPECT_EQ(manager->CurrentLanguageCode(), "ru");
    EXPECT_EQ(manager->GetStringByKey("hello", "name", "Оля"), "Привет, Оля!");
    EXPECT_FALSE(harness.preferences.HasKey("SavedLanguageCode"));
    // Until the remote update ends, SetLanguage has no effect: en has texts, but there is no
    // switch, no save and no event.
    manager->SetLanguage("en");
    EXPECT_EQ(manager->CurrentLanguageCode(), "ru");
    EXPECT_TRUE(events.empty());

    FinishRemoteUpdate(*manager);
    // The early request for en was not queued. The update ends with the device's choice, which is
    // now saved and announced, the "before" event first.
    EXPECT_EQ(manager->CurrentLanguageCode(), "ru");
    EXPECT_EQ(harness.preferences.GetString("SavedLanguageCode"), "ru");
    EXPECT_EQ(manager->CurrentCulture().Name(), "ru");
    EXPECT_THAT(events, ElementsAre("before ru", "changed ru"));

    // The same call that was ignored above now switches, saves and announces.
    manager->SetLanguage("en");
    EXPECT_EQ(manager->CurrentLanguageCode(), "en");
    EXPECT_EQ(harness.preferences.GetString("SavedLanguageCode"), "en");
    EXPECT_THAT(events, ElementsAre("before ru", "changed ru", "before en", "changed en"));
}

// Reading the language never saves or announces anything: the first choice is made when the
// remote update ends, even when nothing is looked up, and a later read keeps it.
TEST_F(LocalizationManagerTest, ReadingTheLanguageNeitherSavesNorRaisesEvents)
{
    auto manager = harness.MakeManager(SystemLanguage::Russian);
    std::vector<std::string> events;
    auto before = manager->OnBeforeLanguageChanged().Subscribe(
        [&](const std::string& code) { events.push_back("before " + code); });
    auto after =
        manager->OnLanguageChanged().Subscribe([&](const std::string& code) { events.push_back("changed " + code); });
    // Repeated reads would expose a side effect of the first read as well as one of later reads.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(manager->CurrentLanguageCode(), "ru");
        EXPECT_EQ(manager->GetStringByKey("only_ru"), "Только русский");
    }
    EXPECT_FALSE(harness.preferences.HasKey("SavedLanguageCode"));
    EXPECT_TRUE(events.empty());

    FinishRemoteUpdate(*manager);
    EXPECT_EQ(harness.preferences.GetString("SavedLanguageCode"), "ru");
    EXPECT_THAT(events, ElementsAre("before ru", "changed ru"));

    // With the stored code gone, a read that wrote it back or announced it again would show up in
    // the two checks after the loop.
    harness.preferences.DeleteKey("SavedLanguageCode");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(manager->CurrentLanguageCode(), "ru");
    EXPECT_FALSE(harness.preferences.HasKey("SavedLanguageCode"));
    EXPECT_THAT(events, ElementsAre("before ru", "changed ru"));
}

TEST_F(LocalizationManagerTest, SetLanguageIgnoresUnknownAndCurrentCodes)
{
    auto manager = harness.MakeManager(SystemLanguage::English);
    // SetLanguage is ignored before this point, so without this step the test would pass whatever
    // codes it tried.
    FinishRemoteUpdate(*manager);
    ASSERT_EQ(manager->CurrentLanguageCode(), "en");
    int changes = 0;
    auto sub = manager->OnLanguageChanged().Subscribe([&](const std::string&) { ++changes; });
    // The codes are, in order, empty, already current, without texts, and ru in the wrong letter
    // case. RU changes nothing although ru has texts, so this match is case-sensitive.
    for (const std::string code : {"", "en", "de", "RU"})
        manager->SetLanguage(code);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(manager->CurrentLanguageCode(), "en");
}

TEST_F(LocalizationManagerTest, SavedLanguageMissingFromTheTextsIsReplacedAfterTheRemoteUpdate)
{
    // The built-in texts have no de, so this code cannot be used and the Polish device language
    // decides.
    harness.preferences.SetString("SavedLanguageCode", "de");
    auto manager = harness.MakeManager(SystemLanguage::Polish);
    EXPECT_EQ(manager->CurrentLanguageCode(), "pl");
    // Reading works around the unusable code but leaves it stored; the end of the update
    // overwrites it.
    EXPECT_EQ(harness.preferences.GetString("SavedLanguageCode"), "de");
    FinishRemoteUpdate(*manager);
    EXPECT_EQ(manager->CurrentLanguageCode(), "pl");
    EXPECT_EQ(harness.preferences.GetString("SavedLanguageCode"), "pl");
}

TEST_F(LocalizationManagerTest, SystemLanguageWithoutTextsFallsBackToEnglish)
{
    // Hindi has no row in the system language table, so its code lookup already yields en.
    auto manager = harness.MakeManager(SystemLanguage::Hindi);
    EXPECT_EQ(manager->CurrentLanguageCode(), "en");
    FinishRemoteUpdate(*manager);
    EXPECT_EQ(manager->CurrentLanguageCode(), "en");
    EXPECT_EQ(harness.preferences.GetString("SavedLanguageCode"), "en");
}

TEST_F(LocalizationManagerTest, SavedRemoteCopyIsMergedOnlyWhenNotOlderThanTheBuiltInTexts)
{
    struct Case {
        std::int64_t timestamp;
        bool merged;
    };
    // 99, 100 and 200 lie below, on and above the built-in timestamp of 100. An equal timestamp
    // still merges.
    for (const Case c : {Case{99, false}, Case{100, true}, Case{200, true}}) {
        harness.SaveRemoteCopy(R"({"timestamp": )" + std::to_string(c.timestamp) +
                               R"(, "localizationDictionary": {"de": {"one": "eins"}, "en": {"only_en": "patched"}}})");
        auto manager = harness.MakeManager(SystemLanguage::English);
        ErrorLines errors;
        EXPECT_EQ(manager->GetStringByKey("only_en"), c.merged ? "patched" : "English only") << c.timestamp;
        // The copy has en texts but no hello, so this fails if a merge replaces a whole language
        // instead of single keys.
        EXPECT_EQ(manager->GetStringByKey("hello", "name", "Ann"), "Hello, Ann!");
        // The built-in timestamp stays even after texts stamped 200 have been taken in.
        EXPECT_EQ(manager->CurrentLocData()->timestamp, 100);
        // A language that only the copy has goes to the end of the list, and the built-in ones
        // keep their places.
        if (c.merged)
            EXPECT_THAT(manager->AvailableLanguageCodes(), ElementsAre("en", "ru", "pl", "de"));
        else
            EXPECT_THAT(manager->AvailableLanguageCodes(), ElementsAre("en", "ru", "pl"));
        EXPECT_TRUE(errors.Lines().empty());
    }
}

TEST_F(LocalizationManagerTest, NormalizeLanguageCodesKeepsAvailableCodesInTheAppsLetterCase)
{
    // The timestamp equals the built-in one, which is just enough for the merge that makes pt-BR
    // available.
    harness.SaveRemoteCopy(R"({"timestamp": 100, "localizationDictionary": {"pt-BR": {"one": "um"}}})");
    auto manager = harness.MakeManager(SystemLanguage::English);
    // Matching ignores letter case and the available spelling replaces the given one: EN becomes
    // en and pt-br becomes pt-BR. Codes without texts, de and xx, are dropped, and the others keep
    // their order.
    std::vector<std::string> codes = {"EN", "de", "pt-br", "ru", "xx", "Pl"};
    manager->NormalizeLanguageCodes(codes);
    EXPECT_THAT(codes, ElementsAre("en", "pt-BR", "ru", "pl"));
}

TEST_F(LocalizationManagerTest, ExtensionFollowsTheManagersLifetime)
{
    {
        auto manager = harness.MakeManager(SystemLanguage::English);
        EXPECT_EQ(LocalizationExtension::Localize("only_en"), "English only");
        manager->Dispose();
    }
    ErrorLines errors;
    // Without a manager the bare key comes back, not the bracketed form that a manager gives for a
    // missing key.
    EXPECT_EQ(LocalizationExtension::Localize("only_en"), "only_en");
    EXPECT_THAT(errors.Lines(), ElementsAre("[LocalizationExtension] Null reference to LocalizationManager"));
}

TEST_F(LocalizationManagerTest, VideoTrackLanguagesUseTheirKeyElseTheLanguagesOwnName)
{
    auto manager = harness.MakeManager(SystemLanguage::English);
    // The code is lowered to form the key language_en, which the English texts contain.
    EXPECT_EQ(LocalizationUtility::LocalizeVideoPlayerLanguage("EN"), "English (track)");
    // There is no language_ru key, so the bracketed answer is passed over in favour of the
    // language's own name. For xx there is no such name either, and the code itself is returned.
    EXPECT_EQ(LocalizationUtility::LocalizeVideoPlayerLanguage("RU"), "Русский");
    EXPECT_EQ(LocalizationUtility::LocalizeVideoPlayerLanguage("xx"), "xx");
}

// One kind of unusable built-in resource. An empty optional stands for a missing file, and
// firstError is the required start of the first logged line.
struct BrokenResourceCase {
    std::optional<std::string> text;
    std::string firstError;
};

// Has no harness member, because the resource text comes from the parameter and the test body
// builds the harness with it.
class LocalizationManagerBrokenResourceTest : public ::testing::TestWithParam<BrokenResourceCase> { };

TEST_P(LocalizationManagerBrokenResourceTest, EveryLookupReportsTheKeyAsMissing)
{
    Platform::Loop loop;
    // Placed before the harness and the manager, so errors logged while those are created are
    // collected too.
    ErrorLines errors;
    LocalizationHarness harness(GetParam().text);
    auto manager = harness.MakeManager(SystemLanguage::English);
    ASSERT_FALSE(errors.Lines().empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The exception text after the prefix is left open.
    EXPECT_EQ(errors.Lines().front().rfind(GetParam().firstError, 0), 0u) << errors.Lines().front();
    EXPECT_EQ(manager->GetStringByKey("ok_btn"), "[ok_btn]");
    // Even with no languages loaded, the current code falls back to en instead of being empty.
    EXPECT_EQ(manager->CurrentLanguageCode(), "en");
    EXPECT_TRUE(manager->AvailableLanguageCodes().empty());
}

// The second text is present but breaks off after a comma, so it reaches the parser and fails
// there.
INSTANTIATE_TEST_SUITE_P(
    Resources, LocalizationManagerBrokenResourceTest,
    ::testing::Values(
        BrokenResourceCase{
            std::nullopt,
            "[LocalizationManager] Cannot find local localization file in resources at path 'localization'"},
        BrokenResourceCase{std::string("{\"timestamp\": 1, "),
                           "[LocalizationManager] Failed to deserialize local localization file. Exception:\n"}));

} // namespace
} // namespace Orvane::Localization
