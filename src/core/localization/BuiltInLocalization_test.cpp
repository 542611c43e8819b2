#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "src/core/json/JsonMapper.h"
#include "src/core/localization/LocalizationData.h"

namespace Orvane::Localization {
namespace {

// The shipped texts: English holds every key, and every other language has the same keys and
// the same placeholders, so no label shows "[key]" or a raw "${name}" in any language.
TEST(BuiltInLocalizationTest, EveryLanguageHasTheEnglishKeysAndPlaceholders)
{
    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/resources/Localization/localization.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const LocalizationData data = Json::JsonMapper::FromJson<LocalizationData>(text.str());
    ASSERT_GT(data.timestamp, 0);
    const LanguageTexts* en = data.localizationDictionary.Find("en");
    ASSERT_NE(en, nullptr);
    for (const char* key :
         {"ok_btn", "cancel_btn", "warning_title", "update_need_size", "download_btn", "update_need_warning",
          "start_loading", "oops_popup", "no_connection_popup", "server_unavailable_title"})
        EXPECT_EQ(en->count(key), 1u) << key;

    const std::regex placeholder(R"(\$\{[^}]*\})");
    const auto placeholders = [&](const std::string& s) {
        std::set<std::string> found;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder); it != std::sregex_iterator(); ++it)
            found.insert(it->str());
        return found;
    };
    for (const auto& [code, texts] : data.localizationDictionary) {
        for (const auto& [key, english] : *en) {
            const auto it = texts.find(key);
            ASSERT_NE(it, texts.end()) << code << " lacks " << key;
            EXPECT_FALSE(it->second.empty()) << code << " " << key;
            EXPECT_EQ(placeholders(it->second), placeholders(english)) << code << " " << key;
        }
        EXPECT_EQ(texts.size(), en->size()) << code;
    }
}

// Two branches adding one text each leave a key twice in a language, and then only one of the
// two values is ever shown: every key stands once in its language's block.
TEST(BuiltInLocalizationTest, NoKeyStandsTwiceInALanguage)
{
    std::ifstream in(std::string(QUILLORA_SOURCE_DIR) + "/resources/Localization/localization.json");
    ASSERT_TRUE(in);
    const std::regex language(R"re(^    "([^"]+)": \{)re");
    const std::regex entry(R"re(^      "([^"]+)":)re");
    std::string code;
    std::set<std::string> seen;
    std::smatch match;
    int entries = 0;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, match, language)) {
            code = match[1];
            seen.clear();
        } else if (std::regex_search(line, match, entry)) {
            ++entries;
            EXPECT_TRUE(seen.insert(match[1]).second) << code << " has " << match[1] << " twice";
        }
    }
    EXPECT_GT(entries, 100);
}

} // namespace
} // namespace Orvane::Localization
