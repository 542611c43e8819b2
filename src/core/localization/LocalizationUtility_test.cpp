/*
 * Checks the language tables, the questions about codes, the merge and the JSON form of the text
 * data by direct calls, without a manager or a harness. Parse builds data from JSON, and Codes
 * reduces it to its list of languages, so the data tests can compare content and order. Many
 * inputs differ from a known code only in letter case, because some functions ignore case and
 * others do not. The last test covers the names that languages have for themselves.
 */
#include "src/core/localization/LocalizationUtility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "src/core/json/JsonMapper.h"
#include "src/core/localization/LanguageNameService.h"

namespace Orvane::Localization {
namespace {

using Platform::SystemLanguage;
using ::testing::ElementsAre;

LocalizationData Parse(const std::string& text)
{
    return Json::JsonMapper::FromJson<LocalizationData>(text);
}

// Keeps the dictionary's own iteration order, so comparing the result with ElementsAre checks the
// order as well as the content.
std::vector<std::string> Codes(const LocalizationData& data)
{
    std::vector<std::string> codes;
    for (const auto& entry : data.localizationDictionary)
        codes.push_back(entry.first);
    return codes;
}

TEST(LocalizationUtilityTest, MergeCopiesNewerOrEqualTextsAndKeepsTheCurrentVersion)
{
    // ru stands before en, so a dictionary that sorted its codes would fail the order checks
    // below.
    const std::string current =
        R"({"timestamp": 10, "localizationDictionary": {"ru": {"a": "ru-a"}, "en": {"a": "A", "b": "B"}}})";
    struct Case {
        std::int64_t remoteTimestamp;
        bool merged;
    };
    // The stamps lie just below, on and just above the current 10, which pins the limit: only 9 is
    // refused.
    for (const Case c : {Case{9, false}, Case{10, true}, Case{11, true}}) {
        // Parsed anew in each round, because the merge changes the data in place.
        LocalizationData data = Parse(current);
        const LocalizationData remote =
            Parse(R"({"timestamp": )" + std::to_string(c.remoteTimestamp) +
                  R"(, "localizationDictionary": {"de": {"a": "D"}, "en": {"b": "B2", "c": "C"}}})");
        LocalizationData& result = LocalizationUtility::MergeLocalizationData(data, remote);
        // Comparing addresses shows that the merge returns the object it was given, not a copy.
        EXPECT_EQ(&result, &data);
        // Stays 10 even in the round that takes in texts stamped 11.
        EXPECT_EQ(data.timestamp, 10);
        // Find returns a pointer that is null for an absent language; en is part of the current
        // texts in each round, so it can be dereferenced.
        const LanguageTexts& en = *data.localizationDictionary.Find("en");
        if (c.merged) {
            // The new language de goes to the end. Within en, a is missing from the remote texts
            // and survives, b is overwritten and c is added.
            EXPECT_THAT(Codes(data), ElementsAre("ru", "en", "de"));
            EXPECT_EQ(en.at("a"), "A");
            EXPECT_EQ(en.at("b"), "B2");
            EXPECT_EQ(en.at("c"), "C");
        } else {
            EXPECT_THAT(Codes(data), ElementsAre("ru", "en"));
            EXPECT_EQ(en.at("b"), "B");
            EXPECT_EQ(en.count("c"), 0u);
        }
    }
}

TEST(LocalizationUtilityTest, DataKeepsTheLanguageOrderThroughAWriteAndRead)
{
    // The timestamp is written as a JSON string here and must still be read as the number 42.
    const LocalizationData data =
        Parse(R"({"timestamp": "42", "localizationDictionary": {"zh-CN": {"k": "v"}, "en": {}, "ar": {"k": "w"}}})");
    EXPECT_EQ(data.timestamp, 42);
    const LocalizationData again = Parse(Json::JsonMapper::ToJson(data));
    // en has no texts at all, yet it must keep its place between the other two.
    EXPECT_THAT(Codes(again), ElementsAre("zh-CN", "en", "ar"));
    EXPECT_EQ(again.localizationDictionary.Find("ar")->at("k"), "w");
    // The dictionary compares codes exactly, so AR finds nothing although ar is there.
    EXPECT_EQ(again.localizationDictionary.Find("AR"), nullptr);
}

TEST(LocalizationUtilityTest, SystemLanguageTable)
{
    // Unknown has a row of its own and Hindi has none, but both lead to en.
    const std::vector<std::pair<SystemLanguage, std::string>> toCode = {
        {SystemLanguage::Ukrainian, "ru"},     {SystemLanguage::Belarusian, "ru"},
        {SystemLanguage::Portuguese, "pt-BR"}, {SystemLanguage::ChineseTraditional, "zh-TW"},
        {SystemLanguage::Unknown, "en"},       {SystemLanguage::Hindi, "en"},
        {SystemLanguage::Czech, "cs"},
    };
    for (const auto& [language, code] : toCode)
        EXPECT_EQ(LocalizationUtility::GetIsoCodeFromSystemLanguageOrDefault(language), code)
            << Platform::SystemLanguageName(language);

    // The table has Belarusian above Russian and Ukrainian, so ru gives Belarusian. The empty
    // code, xx and the wrongly cased RU all fall back to English.
    const std::vector<std::pair<std::string, SystemLanguage>> toLanguage = {
        {"ru", SystemLanguage::Belarusian}, {"", SystemLanguage::English},         {"xx", SystemLanguage::English},
        {"RU", SystemLanguage::English},    {"pt-BR", SystemLanguage::Portuguese},
    };
    for (const auto& [code, language] : toLanguage)
        EXPECT_EQ(LocalizationUtility::GetSystemLanguageByIsoCodeOrDefault(code), language) << code;
}

TEST(LocalizationUtilityTest, LanguageQuestions)
{
    // The match ignores case, but the caller's spelling RU comes back, not the list's ru.
    EXPECT_EQ(LocalizationUtility::GetSuitableLanguageOrDefault("RU", {"en", "ru"}), "RU");
    EXPECT_EQ(LocalizationUtility::GetSuitableLanguageOrDefault("de", {"en", "ru"}), "en");
    EXPECT_TRUE(LocalizationUtility::IsLanguageRtl("HE"));
    EXPECT_FALSE(LocalizationUtility::IsLanguageRtl("en"));
    EXPECT_TRUE(LocalizationUtility::IsLanguageForReplaceFontStyle("Ja"));
    EXPECT_TRUE(LocalizationUtility::IsLanguagePreferredToChange("en"));
    // From here to the Thai check letter case counts, unlike in the two checks with HE and Ja
    // above.
    EXPECT_FALSE(LocalizationUtility::IsLanguagePreferredToChange("EN"));
    EXPECT_TRUE(LocalizationUtility::IsArabic("ar"));
    EXPECT_FALSE(LocalizationUtility::IsThai("TH"));
    // The lookup accepts pt-br, while the culture it finds reports its own spelling.
    EXPECT_EQ(LocalizationUtility::GetCultureInfoOrInvariant("pt-br").Name(), "pt-BR");
    EXPECT_TRUE(LocalizationUtility::GetCultureInfoOrInvariant("xx-YY").IsInvariant());
}

TEST(LanguageNameServiceTest, NamesLanguagesInTheirOwnTongue)
{
    LanguageNameService service;
    EXPECT_EQ(service.GetNameForIsoCode("ru"), "Русский");
    EXPECT_EQ(service.GetNameForIsoCode("pt-BR"), "Português (Brasil)");
    EXPECT_EQ(service.GetNameForIsoCode("en"), "English");
    EXPECT_EQ(service.GetNameForIsoCode("xx"), "xx");
    // Equal addresses show that the service returns a reference to a name it keeps, not a new
    // string for each call.
    EXPECT_EQ(&service.GetNameForIsoCode("ru"), &service.GetNameForIsoCode("ru"));
}

} // namespace
} // namespace Orvane::Localization
