/*
 * Exercises text layout from input string to placed glyphs, calling LayoutText with settings kept
 * in a shared fixture. Several tests first measure a phrase unwrapped and then lay text out at
 * that width plus one unit, so the expected breaks do not hang on the glyph widths of the
 * installed font. Line ranges come back as UTF-16 units, which the helpers turn into UTF-8 strings
 * for comparison with the literals. Googletest builds a new fixture for each test, so changed
 * settings do not leak between tests, but loops inside one test do carry them on.
 */
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

#include "platform/text/Utf.h"

namespace Platform {
namespace {

// Gives a line's characters in logical order, not visual order, which is why right-to-left lines
// can be compared with plain literals.
std::string LineText(const TextLayout& layout, const TextLine& line)
{
    std::string out;
    const std::u16string& text = layout.styled.text;
    std::uint32_t end = line.endUnit;
    // endUnit counts trailing blanks, so they are cut here; only U+0020 is cut, and a line of
    // nothing but spaces gives an empty string.
    while (end > line.firstUnit && text[end - 1] == u' ') {
        --end;
    }
    for (std::uint32_t i = line.firstUnit; i < end; ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair and steps over its second unit: D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600. The bound on i + 1 keeps the read inside the line.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < end) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::vector<std::string> Lines(const TextLayout& layout)
{
    std::vector<std::string> out;
    out.reserve(layout.lines.size());
    for (const TextLine& line : layout.lines) {
        out.push_back(LineText(layout, line));
    }
    return out;
}

// Holds the settings that tests adjust before they measure or lay out; the other fields keep their
// defaults: no margins, left and top alignment, normal wrapping.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.font = FontAsset::Default();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
        // font without checking it again.
        ASSERT_NE(settings.font, nullptr) << "the Noto fonts are installed by scripts/bootstrap";
        // Expected numbers below derive from this em of 40, such as a half-em gap of 20 or a
        // sprite 80 wide.
        settings.fontSize = 40.0f;
    }
    // Width 0 turns wrapping off, so the result is the full single-line width. It reads the
    // current settings, so set the size, margins and font before calling it.
    float Width(std::string_view text) const { return LayoutText(text, settings, 0.0f, 0.0f).preferredWidth; }

    TextLayoutSettings settings;
};

struct WrapCase {
    const char* name;
    const char* firstLine;
    const char* rest;
};

// At the width of its first line plus a little, each text breaks once, where the language
// allows: after a space, or between Thai words (which have no spaces) as ICU's dictionary says.
TEST_F(TextLayoutTest, LinesBreakAtTheLanguagesBreakOpportunities)
{
    const WrapCase cases[] = {
        {"latin", "The quick brown fox", "jumps over"},
        {"cyrillic", "Съешь же ещё этих", "мягких булок"},
        {"thai", "ภาษาไทยง่าย", "นิดเดียว"},
        {"arabic", "مرحبا بالعالم", "الجميل"},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra unit absorbs rounding, so that the first line surely fits while the next word
        // does not.
        const float width = Width(c.firstLine) + 1.0f;
        // The remainder has to fit on one line as well, otherwise a second break would spoil the
        // two-line expectation.
        ASSERT_LT(Width(c.rest), width);
        // Thai is joined without a space, so the break has to come from word analysis; in the
        // other cases the space stays at the end of the first line and LineText trims it.
        const std::string separator = std::string_view(c.name) == "thai" ? "" : " ";
        const std::string text = std::string(c.firstLine) + separator + c.rest;
        // Guards against a text that fits whole, which would never reach the line breaker.
        ASSERT_GT(Width(text), width);
        const TextLayout layout = LayoutText(text, settings, width, 0.0f);
        EXPECT_EQ(Lines(layout), (std::vector<std::string>{c.firstLine, c.rest}));
    }
}

TEST_F(TextLayoutTest, ThaiWordsAreNotCutWhenALineIsNarrowerThanTwoWords)
{
    const std::string text = "ภาษาไทยง่ายนิดเดียว";
    // Leaves room for the first word only, so each later break must again fall between words.
    const TextLayout layout = LayoutText(text, settings, Width("ภาษาไทย") + 1.0f, 0.0f);
    const std::vector<std::string> lines = Lines(layout);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "ภาษาไทย");
    std::string joined;
    for (const std::string& line : lines) {
        joined += line;
    }
    // Joining the lines must restore the input, which shows that no character is lost or doubled
    // at a break. This works because the text has no spaces for LineText to trim.
    EXPECT_EQ(joined, text);
}

TEST_F(TextLayoutTest, ArabicRunsRightToLeftAndKeepsLatinWordsInside)
{
    settings.rightToLeft = true;
    const TextLayout layout = LayoutText("مرحبا abc", settings, 0.0f, 0.0f);
    ASSERT_EQ(layout.lines.size(), 1u);
    float firstArabic = 0, lastArabic = 0, latinA = 0, latinC = 0;
    // Glyphs are found by their source unit, not by their place in the vector. The five Arabic
    // letters are units 0 to 4, the space is 5 and abc is 6 to 8, so the expected order from left
    // to right is a, c, last Arabic letter, first Arabic letter.
    for (const LaidOutGlyph& g : layout.glyphs) {
        if (g.unit == 0)
            firstArabic = g.x;
        if (g.unit == 4)
            lastArabic = g.x;
        if (g.unit == 6)
            latinA = g.x;
        if (g.unit == 8)
            latinC = g.x;
    }
    EXPECT_GT(firstArabic, lastArabic) << "Arabic reads from the right";
    EXPECT_LT(latinA, latinC) << "the Latin word keeps its own order";
    EXPECT_LT(latinC, lastArabic) << "in a right-to-left paragraph the later word sits to the left";
}

struct ParagraphsCase {
    const char* name;
    const char* text;
    bool rightToLeft;
};

// Each line of a text of several paragraphs is drawn exactly as its paragraph alone would be:
// all its glyphs, in the same visual order, whatever the paragraphs before or after it hold.
TEST_F(TextLayoutTest, EveryParagraphIsOrderedWithItsOwnDirections)
{
    const ParagraphsCase cases[] = {
        {"hebrew, the longer paragraph first", "שלום עולם\nשלום", false},
        {"latin in a right-to-left label", "Hello world\nHi", true},
        {"the shorter paragraph first", "שלום\nabc שלום עולם", false},
        {"mixed directions, then plain latin", "abc שלום def\nשלום xyz עולם\nplain", true},
    };
    for (const ParagraphsCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings.rightToLeft = c.rightToLeft;
        const TextLayout layout = LayoutText(c.text, settings, 0.0f, 0.0f);
        std::vector<std::string> paragraphs;
        paragraphs.reserve(4);
        // Splits at newlines independently of the layout, to have the expected paragraphs to
        // compare with.
        for (std::string_view rest = c.text;;) {
            const std::size_t end = rest.find('\n');
            paragraphs.emplace_back(rest.substr(0, end));
            // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and
            // the loop would not end.
            if (end == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(end + 1);
        }
        // With wrapping off there is one line per paragraph. The assertion also makes it valid to
        // index layout.lines by paragraph below.
        ASSERT_EQ(Lines(layout), paragraphs);
        for (std::uint32_t line = 0; line < paragraphs.size(); ++line) {
            SCOPED_TRACE(paragraphs[line]);
            const TextLayout alone = LayoutText(paragraphs[line], settings, 0.0f, 0.0f);
            // Without glyphs here, two empty lists would compare equal and prove nothing.
            ASSERT_FALSE(alone.glyphs.empty());
            std::vector<std::pair<std::uint32_t, float>> drawn;
            for (const LaidOutGlyph& g : layout.glyphs) {
                if (g.line == line) {
                    // Units count from the start of the whole text, so they are rebased to the
                    // line: in "Hello world\nHi" the H of the second line is unit 12 and becomes
                    // 0.
                    drawn.emplace_back(g.unit - layout.lines[line].firstUnit, g.x);
                }
            }
            std::vector<std::pair<std::uint32_t, float>> expected;
            expected.reserve(alone.glyphs.size());
            for (const LaidOutGlyph& g : alone.glyphs) {
                expected.emplace_back(g.unit, g.x);
            }
            // Compares the glyph order as well as the positions, and the positions exactly,
            // without a tolerance.
            EXPECT_EQ(drawn, expected);
        }
    }
}

TEST_F(TextLayoutTest, PreferredHeightIsTheLineHeightsPlusSpacingBetweenLinesAndMargins)
{
    settings.lineSpacing = 50.0f;
    // The order is left, top, right, bottom, so the height gains 5 + 11 = 16, while 3 and 7 affect
    // only the width.
    settings.margins = {3.0f, 5.0f, 7.0f, 11.0f};
    const TextLayout one = LayoutText("word", settings, 300.0f, 0.0f);
    const TextLayout three = LayoutText("word\nword\nword", settings, 300.0f, 0.0f);
    ASSERT_EQ(three.lines.size(), 3u);
    EXPECT_FLOAT_EQ(one.preferredHeight, one.SumOfLineHeights() + 16.0f);
    // Two gaps of half an em between three lines.
    EXPECT_FLOAT_EQ(three.preferredHeight, three.SumOfLineHeights() + 2 * 20.0f + 16.0f);
    // Since y grows upward, the next line's top is lower by one line height plus the gap of 50 /
    // 100 * 40 = 20.
    EXPECT_FLOAT_EQ(three.lines[1].top, three.lines[0].top - three.lines[0].height - 20.0f);
    EXPECT_FLOAT_EQ(three.lines[0].top, -5.0f);
}

TEST_F(TextLayoutTest, MeasurementIsAPureFunctionOfItsInputs)
{
    const std::string text = "Ein <b>fetter</b> Satz, der am Rand umbricht und weiterläuft.";
    const TextLayout a = LayoutText(text, settings, 260.0f, 0.0f);
    // Only the rectangle's height differs from the first call; with top alignment and plain
    // overflow it must not change the measurements or the breaks.
    const TextLayout b = LayoutText(text, settings, 260.0f, 500.0f);
    EXPECT_EQ(a.preferredHeight, b.preferredHeight);
    EXPECT_EQ(a.preferredWidth, b.preferredWidth);
    EXPECT_EQ(Lines(a), Lines(b));
    // Makes sure the text did wrap, so that the comparison above covers line breaking too.
    EXPECT_GT(a.lines.size(), 1u);
}

TEST_F(TextLayoutTest, LinkHitTestGivesTheIdOnItsGlyphsAndNothingBesideThem)
{
    const TextLayout layout = LayoutText("Read the <link=\"terms\">terms</link> now", settings, 0.0f, 0.0f);
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines[0];
    // A little above the baseline, so the point lies within the height of the glyph boxes.
    const float y = line.baseline + 5.0f;
    // Start values are reversed so that the first linked glyph replaces both; if there is none,
    // left stays greater than right and the assertion below fails.
    float linkLeft = 1e9f, linkRight = -1e9f;
    for (const LaidOutGlyph& g : layout.glyphs) {
        // A style with a negative link index belongs to no link.
        if (layout.styled.styles[g.style].link >= 0) {
            linkLeft = std::min(linkLeft, g.x);
            linkRight = std::max(linkRight, g.x + g.advance);
        }
    }
    ASSERT_LT(linkLeft, linkRight);
    EXPECT_EQ(layout.LinkAt((linkLeft + linkRight) / 2, y), "terms");
    EXPECT_EQ(layout.LinkAt(linkLeft + 1.0f, y), "terms");
    EXPECT_EQ(layout.LinkAt(linkLeft - 15.0f, y), "");
    EXPECT_EQ(layout.LinkAt(linkRight + 15.0f, y), "");
    EXPECT_EQ(layout.LinkAt((linkLeft + linkRight) / 2, line.top + 10.0f), "") << "above the line";
}

TEST_F(TextLayoutTest, SpriteTakesTheWidthOfItsSpriteScaledToTheFontSize)
{
    auto texture = Texture2D::Create(64, 32);
    auto sprite = Sprite::Create(texture, Rect(0, 0, 64, 32), Vector2(0.5f, 0.5f));
    // The name is what the sprite tag in the text refers to.
    sprite->SetName("wide");
    settings.spriteAsset = std::make_shared<SpriteAsset>("test");
    settings.spriteAsset->Add(sprite);
    const float plain = Width("ab");
    const TextLayout layout = LayoutText("a<sprite name=wide>b", settings, 0.0f, 0.0f);
    ASSERT_EQ(layout.sprites.size(), 1u);
    // Scaling the height of 32 to the em of 40 is a factor of 1.25, and 64 * 1.25 = 80.
    EXPECT_FLOAT_EQ(layout.sprites[0].rect.width, 80.0f); // twice as wide as the 40-unit em
    EXPECT_NEAR(layout.preferredWidth, plain + 80.0f, 0.01f);
    const float a = layout.glyphs[0].x + layout.glyphs[0].advance;
    // The sprite takes part in the pen's advance like a glyph: it starts where the a ends, and the
    // b starts where the sprite ends.
    EXPECT_FLOAT_EQ(layout.sprites[0].rect.x, a);
    EXPECT_FLOAT_EQ(layout.glyphs[1].x, a + 80.0f);
}

TEST_F(TextLayoutTest, SpritesFromAFallbackAssetAndMissingSpritesDrawAPlaceholder)
{
    auto texture = Texture2D::Create(32, 32);
    auto sprite = Sprite::Create(texture, Rect(0, 0, 32, 32), Vector2(0.5f, 0.5f));
    sprite->SetName("smile");
    auto fallback = std::make_shared<SpriteAsset>("fallback");
    fallback->Add(sprite);
    settings.spriteAsset = std::make_shared<SpriteAsset>("main");
    // The main asset has no sprites of its own, so the smile can be found only through its
    // fallback.
    settings.spriteAsset->AddFallback(fallback);
    const TextLayout layout = LayoutText("<sprite name=smile><sprite name=nothing>", settings, 0.0f, 0.0f);
    ASSERT_EQ(layout.sprites.size(), 1u);
    EXPECT_EQ(layout.sprites[0].sprite, sprite);
    // The unknown name yields an entry among the glyphs, not among the sprites, so the gap stays
    // visible in the text.
    ASSERT_EQ(layout.glyphs.size(), 1u);
    EXPECT_TRUE(layout.glyphs[0].placeholder);
}

TEST_F(TextLayoutTest, MissingGlyphsFallBackThroughTheFontListThenDrawAPlaceholder)
{
    // Latin from the primary face, Thai and Hebrew from fallbacks, a private-use character from none.
    const TextLayout layout = LayoutText("aกש\uE000", settings, 0.0f, 0.0f);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    std::set<const FontFace*> faces;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(layout.glyphs[i].placeholder);
        // Glyph index 0 is the font's own missing-glyph shape, so a nonzero index shows that the
        // chosen face really has the character.
        EXPECT_NE(layout.glyphs[i].glyph, 0u);
        faces.insert(layout.glyphs[i].face.face);
    }
    // Three distinct faces for three characters prove that each came from a different font of the
    // chain.
    EXPECT_EQ(faces.size(), 3u);
    EXPECT_TRUE(layout.glyphs[3].placeholder);
    // A placeholder still takes up room, so following text would not be drawn over it.
    EXPECT_GT(layout.glyphs[3].advance, 0.0f);
}

TEST_F(TextLayoutTest, BadInputNeverStopsTheLayout)
{
    const std::string bad[] = {
        std::string("\xff\xfe broken \xc3"), // invalid UTF-8
        std::string("lone \xed\xa0\x80 surrogate"), // an encoded surrogate
        "<b>unclosed <color=#zzz>tag <size=",       "<<<>>>", "",
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        // Zero and negative widths turn wrapping off, 1 is too narrow for ordinary glyphs and
        // tests that the breaker still advances, and 200 wraps normally.
        for (float width : {0.0f, -50.0f, 1.0f, 200.0f}) {
            const TextLayout layout = LayoutText(text, settings, width, 0.0f);
            // Even the empty string yields one line, so callers may read lines[0].
            EXPECT_GE(layout.lines.size(), 1u);
        }
    }
    EXPECT_EQ(LayoutText("\xff", settings, 0, 0).styled.text, u"\uFFFD");
}

TEST_F(TextLayoutTest, AOneMegabyteParagraphIsLaidOut)
{
    std::string text;
    while (text.size() < (1u << 20)) {
        // There is no newline, so the whole megabyte goes through the layout as a single
        // paragraph.
        text += "lorem ipsum dolor sit amet ";
    }
    const TextLayout layout = LayoutText(text, settings, 600.0f, 0.0f);
    EXPECT_GT(layout.lines.size(), 1000u);
    EXPECT_GT(layout.preferredHeight, 1000.0f * layout.lines[0].height);
}

TEST_F(TextLayoutTest, AWordWiderThanTheLineIsCutBetweenCharacters)
{
    const TextLayout layout = LayoutText("aaaaaaaaaaaaaaaa", settings, Width("aaaaa") + 1.0f, 0.0f);
    // Five characters fit and a sixth does not, so 16 are cut into 5 + 5 + 5 + 1.
    EXPECT_EQ(Lines(layout), (std::vector<std::string>{"aaaaa", "aaaaa", "aaaaa", "a"}));
}

struct AlignCase {
    HorizontalTextAlignment horizontal;
    VerticalTextAlignment vertical;
    float expectedX; // in units of the free width
    float expectedTop; // in units of the free height
};

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheFreeSpace)
{
    const AlignCase cases[] = {
        {HorizontalTextAlignment::Left, VerticalTextAlignment::Top, 0.0f, 0.0f},
        {HorizontalTextAlignment::Center, VerticalTextAlignment::Middle, 0.5f, 0.5f},
        {HorizontalTextAlignment::Right, VerticalTextAlignment::Bottom, 1.0f, 1.0f},
    };
    for (const AlignCase& c : cases) {
        settings.horizontal = c.horizontal;
        settings.vertical = c.vertical;
        const TextLayout layout = LayoutText("mid", settings, 400.0f, 300.0f);
        ASSERT_EQ(layout.lines.size(), 1u);
        const float freeWidth = 400.0f - layout.lines[0].width;
        const float freeHeight = 300.0f - layout.lines[0].height;
        EXPECT_NEAR(layout.lines[0].x, c.expectedX * freeWidth, 0.01f);
        // Negated because the rectangle's top is y = 0 and lines lie below it.
        EXPECT_NEAR(layout.lines[0].top, -c.expectedTop * freeHeight, 0.01f);
    }
}

TEST_F(TextLayoutTest, TruncateAndEllipsisDropLinesBelowTheRect)
{
    // Measured before the overflow mode changes, to size the rectangle in lines: 2.5 heights hold
    // two whole lines but not the third.
    const float lineHeight = LayoutText("x", settings, 0, 0).lines[0].height;
    settings.overflow = TextOverflowMode::Truncate;
    const TextLayout truncated = LayoutText("one two three", settings, Width("three") + 1.0f, lineHeight * 2.5f);
    EXPECT_EQ(Lines(truncated), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(truncated.truncated);
    EXPECT_GT(truncated.preferredHeight, lineHeight * 2.5f) << "the preferred height still counts every line";

    settings.overflow = TextOverflowMode::Ellipsis;
    const TextLayout ellipsis = LayoutText("one two three", settings, Width("three") + 1.0f, lineHeight * 2.5f);
    ASSERT_EQ(ellipsis.lines.size(), 2u);
    // The ellipsis is expected as the last glyph, on the second line (index 1), taken from the
    // regular face.
    const LaidOutGlyph& last = ellipsis.glyphs.back();
    EXPECT_EQ(last.line, 1u);
    EXPECT_EQ(last.glyph, settings.font->Regular().GlyphIndex(U'\u2026'));
}

} // namespace
} // namespace Platform

namespace Platform {
namespace {

TEST_F(TextLayoutTest, KerningFromTheFontTightensPairs)
{
    // Measured alone, a letter has no neighbor to kern with, so the sum is the unkerned width. The
    // fixture's margins are zero; otherwise the sum would count them twice.
    EXPECT_LT(Width("AV"), Width("A") + Width("V"));
    EXPECT_LT(Width("To"), Width("T") + Width("o"));
}

TEST_F(TextLayoutTest, SizeAndBoldTagsChangeGlyphsAndTheLineHeight)
{
    const TextLayout plain = LayoutText("ab", settings, 0, 0);
    const TextLayout tagged = LayoutText("a<size=80>b</size>\n<b>a</b>", settings, 0, 0);
    ASSERT_EQ(tagged.lines.size(), 2u);
    // Size 80 is twice the fixture's 40, and one larger glyph is enough to double the height of
    // its line.
    EXPECT_FLOAT_EQ(tagged.lines[0].height, 2.0f * plain.lines[0].height) << "the tallest size sets the line";
    EXPECT_FLOAT_EQ(tagged.glyphs[1].size, 80.0f);
    // The newline produces no glyph, so index 2 is the a of the second line.
    EXPECT_NE(tagged.glyphs[2].face.face, plain.glyphs[0].face.face) << "the bold face of the family";
}

// A font tag names a face of the one family: a bold name takes the bold face, the closing tag
// the plain one again, and the tags themselves are never shown.
TEST_F(TextLayoutTest, AFontTagWithABoldNameTakesTheBoldFace)
{
    const TextLayout plain = LayoutText("ab", settings, 0, 0);
    const TextLayout tagged = LayoutText("a<font=\"Inter-Bold SDF\">b</font>a", settings, 0, 0);
    // One glyph for each of a, b and a; more would mean that part of a tag was drawn as text.
    ASSERT_EQ(tagged.glyphs.size(), 3u);
    EXPECT_EQ(tagged.glyphs[0].face.face, plain.glyphs[0].face.face);
    EXPECT_NE(tagged.glyphs[1].face.face, plain.glyphs[0].face.face);
    EXPECT_EQ(tagged.glyphs[2].face.face, plain.glyphs[0].face.face);
}

} // namespace
} // namespace Platform
