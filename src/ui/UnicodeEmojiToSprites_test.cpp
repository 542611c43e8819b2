/*
 * Checks how emoji in a text become sprite tags, mostly against small hand-built assets whose
 * sprite names are the only input that matters. The fixture gives its tests a converter over a
 * main asset with one fallback, while the other tests build their own converter from the names or
 * sheet they need. Logged errors are captured alongside the results, since what is logged, and
 * what is kept out of the log, is part of what is checked. Tests on the system's emoji sheet or
 * text font skip themselves, wholly or from that point on, where none is installed.
 */
#include "src/ui/UnicodeEmojiToSprites.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/text/EmojiSpriteSheet.h"
#include "platform/text/FontAsset.h"
#include "platform/text/SpriteAsset.h"
#include "src/core/logging/ErrorLines_testsupport.h"

namespace Orvane::UI {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The source answers null for whatever sprite is asked of it, so these assets carry names and no
// pictures.
std::shared_ptr<Platform::SpriteAsset> AssetOf(std::string name, std::vector<std::string> names)
{
    auto asset = std::make_shared<Platform::SpriteAsset>(std::move(name));
    asset->SetSource([](std::string_view) { return nullptr; }, std::move(names));
    return asset;
}

// Code points are given as in the sprite names, in lowercase hex joined by underscores:
// "1f44d_1f3fb" gives <sprite name=emoji_u1f44d_1f3fb>.
std::string Tag(const std::string& codePoints)
{
    return "<sprite name=emoji_u" + codePoints + ">";
}

class UnicodeEmojiToSpritesTest : public ::testing::Test {
protected:
    UnicodeEmojiToSpritesTest()
    {
        // Some names are the beginning of others (1f468 of the family, 1f44d of the skin tone), so
        // the cases can tell the longest match from the first one.
        auto main = AssetOf("main", {"emoji_u1f600", "emoji_u00a9", "emoji_u263a", "emoji_u0031_20e3",
                                     "emoji_u0023_20e3", "emoji_u1f1fa_1f1f8", "emoji_u1f468",
                                     "emoji_u1f468_200d_1f469_200d_1f467", "emoji_u1f44d", "emoji_u1f44d_1f3fb"});
        // This name is in the fallback alone, so a tag for U+2764 proves that the fallback was
        // read.
        auto more = AssetOf("more", {"emoji_u2764"});
        // The fallbacks' own fallbacks are not read.
        more->AddFallback(AssetOf("deeper", {"emoji_u1f4a9"}));
        main->AddFallback(more);
        emoji = std::make_unique<UnicodeEmojiToSprites>(main);
    }

    std::unique_ptr<UnicodeEmojiToSprites> emoji;
};

TEST_F(UnicodeEmojiToSpritesTest, EmojiBecomeTheirSpriteTags)
{
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // The selector U+FE0F never reaches a tag: "#", FE0F, 20E3 gives 0023_20e3. A family of five
    // code points becomes one tag although its first one is a sprite too. When the sequence breaks
    // off, as in 1F468, 200D, "x", the tag falls back to 1f468, the joiner is dropped and the "x"
    // stays.
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"plain", "<b>Hello</b>, world", "<b>Hello</b>, world"},
        {"single", "A \U0001F600 B", "A " + Tag("1f600") + " B"},
        {"keycap", "1\u20E3", Tag("0031_20e3")},
        {"keycap with selector", "#\uFE0F\u20E3!", Tag("0023_20e3") + "!"},
        {"digits alone", "12 #1", "12 #1"},
        {"one-unit symbol", "\u00A9 2024", Tag("00a9") + " 2024"},
        {"other symbol at the start", "\u263Ahi", Tag("263a") + "hi"},
        {"other symbol inside", "a\u263Ab", "a" + Tag("263a") + "b"},
        {"other symbol at the end", "hi\u263A", "hi" + Tag("263a")},
        {"flag", "\U0001F1FA\U0001F1F8", Tag("1f1fa_1f1f8")},
        {"half a flag", "\U0001F1FAx", Tag("1f1fa") + "x"},
        {"family", "\U0001F468\u200D\U0001F469\u200D\U0001F467.", Tag("1f468_200d_1f469_200d_1f467") + "."},
        {"cut sequence", "\U0001F468\u200Dx", Tag("1f468") + "x"},
        {"skin tone", "\U0001F44D\U0001F3FB\U0001F44D", Tag("1f44d_1f3fb") + Tag("1f44d")},
        {"fallback asset", "\u2764", Tag("2764")},
        {"fallback of a fallback", "\U0001F4A9", "\U0001F4A9"},
        {"two in a row", "\U0001F600\U0001F600", Tag("1f600") + Tag("1f600")},
    };
    Orvane::Testing::ErrorLines errors;
    for (const Case& c : cases)
        EXPECT_EQ(emoji->Transform(c.text), c.expected) << c.name;
    // Sequences that are cut short or unknown are ordinary text and must not be logged.
    EXPECT_THAT(errors.Lines(), IsEmpty());
}

TEST_F(UnicodeEmojiToSpritesTest, ALoneSurrogateIsDroppedAndLoggedWithoutTheText)
{
    // UTF-16 surrogates written unit by unit into UTF-8, as careless converters do.
    const std::string high = "\xED\xA0\xBD"; // D83D
    const std::string low = "\xED\xB8\x80"; // DE00
    Orvane::Testing::ErrorLines errors;
    // The six characters of "secret" come before the surrogate, hence position 6 in the first log
    // line.
    EXPECT_EQ(emoji->Transform("secret" + high), "secret");
    EXPECT_EQ(emoji->Transform("ab" + low + "c"), "abc");
    EXPECT_EQ(emoji->Transform("x" + high + low), "x" + Tag("1f600")) << "a pair still makes its code point";
    const std::vector<std::string> lines = errors.Lines();
    // Three calls but two lines: D83D followed by DE00 combines to U+1F600 and is no error.
    ASSERT_EQ(lines.size(), 2u);
    // The Low field holds the lone surrogate and high the unit after it, which is empty here
    // because the text ends there.
    EXPECT_EQ(lines[0], "[UnicodeEmojiToSprites] Conversion to UTF-32 failed. Input string appears to be an invalid "
                        "unicode sequence.\nPosition: 6\nLow: d83d, high: \nException: a high surrogate without its "
                        "low one");
    // Texts may be private, so the log may show the position and the units but not the text
    // itself.
    EXPECT_THAT(lines[0], Not(HasSubstr("secret")));
    // Here the surrogate follows "ab", so the position is 2, and the next unit is "c", 0063.
    EXPECT_THAT(lines[1], HasSubstr("Position: 2\nLow: de00, high: 0063\n"));
}

TEST_F(UnicodeEmojiToSpritesTest, MalformedBytesPassThroughUntouched)
{
    // FF never occurs in UTF-8, and C3 opens a two-byte character that "(" cannot complete.
    const std::string text = "a\xFF\xC3(b";
    EXPECT_EQ(emoji->Transform(text), text);
}

TEST(UnicodeEmojiToSpritesNamesTest, AnUnreadableNameIsLoggedAndSkipped)
{
    // Capturing starts before the converter exists, because the names are read, and the bad ones
    // logged, on its first use.
    Orvane::Testing::ErrorLines errors;
    UnicodeEmojiToSprites emoji(
        AssetOf("main", {"emoji_u1f6zz", "emoji_u1f600_", "short", "emoji_u", "emoji_u1f600", "emoji_u1f680_zz"}));
    // The name emoji_u1f680_zz starts with a readable code point, yet U+1F680 stays as it is: a
    // name that fails partway must not leave its beginning behind as an emoji. "short" and
    // "emoji_u" are passed over without a log line.
    EXPECT_EQ(emoji.Transform("\U0001F600\U0001F680"), Tag("1f600") + "\U0001F680");
    EXPECT_THAT(
        errors.Lines(),
        ElementsAre("[UnicodeEmojiToSprites] Unable to read the emoji sprite name 'emoji_u1f6zz'; it is left out.",
                    "[UnicodeEmojiToSprites] Unable to read the emoji sprite name 'emoji_u1f600_'; it is left out.",
                    "[UnicodeEmojiToSprites] Unable to read the emoji sprite name 'emoji_u1f680_zz'; it is left "
                    "out."));
}

TEST(UnicodeEmojiToSpritesSheetTest, TagsNameSpritesOfTheColourEmojiSheet)
{
    const std::shared_ptr<Platform::SpriteAsset> sheet = Platform::EmojiSpriteSheet::Default();
    if (!sheet)
        GTEST_SKIP() << "no colour emoji font installed";
    UnicodeEmojiToSprites emoji(sheet);
    // One emoji of each kind: single, flag, keycap with a selector, and skin tone.
    const std::string text = "Hi \U0001F600 \U0001F1FA\U0001F1F8 1\uFE0F\u20E3 \U0001F44D\U0001F3FD";
    const std::string converted = emoji.Transform(text);
    EXPECT_EQ(converted,
              "Hi " + Tag("1f600") + " " + Tag("1f1fa_1f1f8") + " " + Tag("0031_20e3") + " " + Tag("1f44d_1f3fd"));
    // A well-formed tag is not enough; the sheet must have a sprite under each of these names.
    for (const char* name : {"emoji_u1f600", "emoji_u1f1fa_1f1f8", "emoji_u0031_20e3", "emoji_u1f44d_1f3fd"})
        EXPECT_TRUE(sheet->Find(name)) << name;
}

// ASCII texts skip the system sheet altogether, which is sound only while no sprite of it spells
// two ASCII characters in a row.
TEST(UnicodeEmojiToSpritesSheetTest, TheSystemSheetLeavesASCIIAsItIs)
{
    const std::shared_ptr<Platform::SpriteAsset> sheet = Platform::EmojiSpriteSheet::Default();
    if (!sheet)
        GTEST_SKIP() << "no colour emoji font installed";
    for (const std::string& name : sheet->SpriteNames()) {
        const std::u32string codePoints = Platform::EmojiSpriteSheet::CodePoints(name);
        // Writing i + 1 < size() keeps an empty list out of the loop, where size() - 1 would wrap
        // around. A keycap such as 0031_20e3 passes, since only its first code point is ASCII.
        for (std::size_t i = 0; i + 1 < codePoints.size(); ++i)
            EXPECT_FALSE(codePoints[i] < 0x80 && codePoints[i + 1] < 0x80) << name;
    }
    UnicodeEmojiToSprites emoji;
    // Digits, "#" and "*" are the characters that begin keycaps, so they are the ones a wrong
    // match would change.
    EXPECT_EQ(emoji.Transform("Loading... 31% #1 *2 12"), "Loading... 31% #1 *2 12");
    // The same digit followed by FE0F and 20E3 makes the text non-ASCII, and the sheet is then
    // used.
    EXPECT_EQ(emoji.Transform("1\uFE0F\u20E3 \U0001F600"), Tag("0031_20e3") + " " + Tag("1f600"));
}

TEST(UnicodeEmojiToSpritesStripTest, CharactersTheFontLacksGoAndTagsStay)
{
    UnicodeEmojiToSprites emoji(AssetOf("main", {"emoji_u1f600"}));
    EXPECT_EQ(emoji.TransformAndStripUnsupported("", nullptr), "");
    EXPECT_EQ(emoji.TransformAndStripUnsupported("a \U0001F600", nullptr), "a " + Tag("1f600")) << "no font, no strip";
    const std::shared_ptr<Platform::FontAsset> font = Platform::FontAsset::Default();
    if (!font)
        GTEST_SKIP() << "no text font installed";
    // U+10FFFD is a private-use character no font of the app draws.
    EXPECT_EQ(emoji.TransformAndStripUnsupported("Ann\U0010FFFD \U0001F600 <b>x</b>", font.get()),
              "Ann " + Tag("1f600") + " <b>x</b>");
    // A "<" that opens no tag must not shield the rest of the text from stripping, nor be removed
    // itself.
    EXPECT_EQ(emoji.TransformAndStripUnsupported("1 < 2\U0010FFFD", font.get()), "1 < 2");
}

} // namespace
} // namespace Orvane::UI
