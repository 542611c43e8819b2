/*
 * Tests the text helpers together with the email and domain checks. Most tests walk a table of
 * inputs and expected results, so a new case is usually one more row. Non-ASCII inputs are there
 * to show that characters, not bytes, are what the helpers work on.
 */
#include "src/core/util/StringExtensions.h"
#include "src/core/util/RegexUtilities.h"

#include <gtest/gtest.h>

#include <regex>

namespace Orvane {
namespace {

TEST(StringExtensionsTest, EmptinessAndWhiteSpace)
{
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::optional<std::string>()));
    // A literal selects the const char* overload, as array-to-pointer conversion beats a
    // conversion to a string class.
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(""));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty(" "));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(StringExtensions::IsNullOrEmptyOrWhiteSpace(std::optional<std::string>()));
    EXPECT_TRUE(StringExtensions::IsNullOrEmptyOrWhiteSpace(" \t\r\n"));
    // These blanks take two and three bytes, so a check of single bytes would miss them.
    EXPECT_TRUE(StringExtensions::IsNullOrEmptyOrWhiteSpace("\xC2\xA0\xE3\x80\x80")); // no-break, ideographic
    EXPECT_FALSE(StringExtensions::IsNullOrEmptyOrWhiteSpace(" a "));
}

TEST(StringExtensionsTest, FirstCharToUpperOrEmpty)
{
    EXPECT_EQ(StringExtensions::FirstCharToUpperOrEmpty("hello"), "Hello");
    EXPECT_EQ(StringExtensions::FirstCharToUpperOrEmpty(""), "");
    EXPECT_EQ(StringExtensions::FirstCharToUpperOrEmpty("élan vital"), "Élan vital");
    // A digit has no upper-case form, so the text comes back as it was.
    EXPECT_EQ(StringExtensions::FirstCharToUpperOrEmpty("1st"), "1st");
}

TEST(StringExtensionsTest, FindCommonPrefix)
{
    struct Case {
        std::vector<std::string> texts;
        std::string expected;
    };
    const Case cases[] = {
        {{"abc", "abd"}, "ab"},
        {{"ab", "abc"}, "ab"},
        {{"x"}, "x"},
        {{}, ""},
        {{"abc", "xyz"}, ""},
        // "é" and "è" share their first byte: the prefix stops before the character.
        {{"café", "cafè"}, "caf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExtensions::FindCommonPrefix(c.texts), c.expected);
}

TEST(StringExtensionsTest, ContentBasedColorizeIsStablePerText)
{
    const auto first = StringExtensions::ContentBasedColorize("Reader");
    // The colour itself is left open; only its form of six upper-case hex digits is fixed.
    EXPECT_TRUE(std::regex_match(first, std::regex("<color=#[0-9A-F]{6}>Reader</color>"))) << first;
    EXPECT_EQ(StringExtensions::ContentBasedColorize("Reader"), first);
}

TEST(RegexUtilitiesTest, IsValidEmail)
{
    struct Case {
        const char* address;
        bool valid;
    };
    const Case cases[] = {
        {"reader@example.com", true},
        {"Reader.Name+tag@Mail.Example.ORG", true},
        {"reader@bücher.de", true},
        {"reader@пример.рф", true},
        {"reader@example", false},
        {"reader@.com", false},
        {"reader@example.", false},
        {"read er@example.com", false},
        {"reader@exa mple.com", false},
        {"reader@example.com ", false},
        {"reader@@example.com", false},
        {"re@der@example.com", false},
        {"@example.com", false},
        {"reader", false},
        {"", false},
        {"   ", false},
        {"reader@example..com", false},
        {"reader@\xFF\xFE.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegexUtilities::IsValidEmail(c.address), c.valid) << c.address;
}

TEST(RegexUtilitiesTest, DomainToAsciiUsesPunycode)
{
    EXPECT_EQ(RegexUtilities::DomainToAscii("bücher.de"), "xn--bcher-kva.de");
    // Without any ASCII letter in a label there is no '-' between a literal part and the encoded
    // digits.
    EXPECT_EQ(RegexUtilities::DomainToAscii("пример.рф"), "xn--e1afmkfd.xn--p1ai");
    // Capitals give the same result because code points are lower-cased before encoding.
    EXPECT_EQ(RegexUtilities::DomainToAscii("ПРИМЕР.рф"), "xn--e1afmkfd.xn--p1ai");
    EXPECT_EQ(RegexUtilities::DomainToAscii("例え.jp"), "xn--r8jz45g.jp");
    EXPECT_EQ(RegexUtilities::DomainToAscii("example.com"), "example.com");
    // One character over the limit of 63 for a label.
    EXPECT_EQ(RegexUtilities::DomainToAscii(std::string(64, 'a') + ".com"), std::nullopt);
    EXPECT_EQ(RegexUtilities::DomainToAscii("a..b"), std::nullopt);
    EXPECT_EQ(RegexUtilities::DomainToAscii(""), std::nullopt);
}

} // namespace
} // namespace Orvane
