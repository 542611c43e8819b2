/*
 * Checks how a chapter's text becomes a list of measured paragraphs, and then the height
 * calculator by itself. The fixture builds the chapter controller with a fake client, real
 * settings and a fixed width of 360. A test sends a request, answers it by its call number and
 * reads texts and sizes back by episode and index. Expected heights come from a separate layout
 * call with the current settings, not from the controller.
 */
#include "src/reader/GetChapterRequestController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/records/NovelFormatConfig.h"
#include "src/core/localization/IEmojiTransform.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/TextHeightCalculator.h"
#include "src/reader/TextSettings.h"

namespace Orvane::Reader {
namespace {

// Leaves the text as it is, so the expected paragraphs differ from the answer only by the prefix.
class SameText final : public Localization::IEmojiTransform {
public:
    std::string Transform(std::string text) const override { return text; }
};

class ChapterSourceTest : public ::testing::Test {
protected:
    // The default argument lets the test framework construct the fixture without arguments. The
    // prefix is two spaces, which is why the expected texts begin with them.
    explicit ChapterSourceTest(std::string prefix = "  ")
    {
        auto format = std::make_shared<NovelFormatConfig>();
        format->paragraphPrefix = std::move(prefix);
        format->separatorHeightMultiplier = 2.0f;
        config.emplace(Config::ConfigMap{{"novel_format_config", format}});
        // Kept for a later check, because a fatal assertion cannot be used in a constructor.
        started = config->Start();
        settings.emplace(accountStorage, time, themes, user);
        settings->Initialize();
        chapter.emplace(
            client, calculator, *settings, look, [] { return 360.0f; },
            [this] { return config->gameBalance->GetConfig<NovelFormatConfig>("novel_format_config"); }, emoji);
        chapter->Initialize(Testing::MakeToon(7, "novel", 2));
    }
    void Answer(std::size_t call, const std::string& text)
    {
        // The text is pasted in unescaped, so callers pass a complete JSON string with its quotes.
        // In their raw literals \n is a JSON escape and becomes a line break only when the answer
        // is parsed.
        client.Answer(call, 200, R"({"data": {"id": 1, "version": 2, "text_mesh_pro": )" + text + "}}");
        config->loop.RunFrames(2);
    }
    std::vector<std::string> Texts(int episodeId) const
    {
        std::vector<std::string> texts;
        texts.reserve(static_cast<std::size_t>(chapter->GetItemsCount(episodeId)));
        for (int i = 0; i < chapter->GetItemsCount(episodeId); ++i)
            texts.push_back(*chapter->GetItemContent(episodeId, i));
        return texts;
    }
    // The same measurement the paragraph labels get.
    float Measured(const std::string& text) const
    {
        Platform::TextLayoutSettings field;
        look.ApplyTo(field, TextSettings::Overrides{settings->FontSize(), settings->LineSpacing()});
        return Platform::LayoutText(text, field, 360.0f, 0.0f).preferredHeight;
    }

    // Members are destroyed in reverse order: the controller, declared last, goes before the
    // settings, the calculator and the config it was built with.
    std::optional<Config::Testing::ConfigServices> config;
    bool started = false;
    Orvane::Testing::FakeGameClient client;
    Testing::FakeUserProfile user;
    Testing::MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    Testing::ManualTime time;
    ReadPageThemeRepository themes = ReadPageThemeRepository::Builtin();
    std::optional<ReadPageNovelSettingsController> settings;
    TextHeightCalculator calculator;
    TextSettings look;
    SameText emoji;
    std::optional<GetChapterRequestController> chapter;
};

TEST_F(ChapterSourceTest, SplitsAtNewLinesDropsEmptyLinesAndPrefixesEveryParagraph)
{
    ASSERT_TRUE(started);
    auto request = chapter->SendRequest(100);
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].url, "/v2/toons/7/episodes/100/chapter?includeTextMesh=1");
    // Splits into "A", "", "B" and ""; the two empty pieces are dropped and two paragraphs remain.
    Answer(0, R"("A\n\nB\n")");
    ASSERT_TRUE(request.IsCompletedSuccessfully());
    EXPECT_EQ(Texts(100), (std::vector<std::string>{"  A", "  B"}));
    EXPECT_EQ(chapter->GetCurrentPosition(100), 0) << "no position sent";
    EXPECT_EQ(chapter->GetContentVersion(100), 2);

    auto second = chapter->SendRequest(101);
    // The line holding one space is not empty, so it stays and becomes three spaces with its
    // prefix.
    Answer(1, R"("one\n \n<b>two</b> words that wrap around the phone's width once or twice at this size\nlast")");
    EXPECT_EQ(Texts(101), (std::vector<std::string>{"  one", "   ",
                                                    "  <b>two</b> words that wrap around the phone's width once or "
                                                    "twice at this size",
                                                    "  last"}));
    // Every paragraph but the last gets two line gaps below it, whatever its own first glyph.
    const float gap = calculator.CalculateLineSpaceHeight();
    EXPECT_GT(gap, 0.0f);
    // The two gaps come from the height multiplier of 2 in the fixture's config. Even the blank
    // paragraph gets them, but the last one is its text height alone.
    EXPECT_FLOAT_EQ(chapter->GetItemSize(101, 0).y, Measured("  one") + 2 * gap);
    EXPECT_FLOAT_EQ(chapter->GetItemSize(101, 1).y, Measured("   ") + 2 * gap);
    EXPECT_FLOAT_EQ(chapter->GetItemSize(101, 3).y, Measured("  last"));
    EXPECT_EQ(chapter->GetItemSize(101, 3).x, 0.0f);
}

// Reads the sizes inside the change event, when a list would rebuild, to show that they are
// already new by then.
TEST_F(ChapterSourceTest, AFontSizeChangeRemeasuresEveryChapterBeforeTheListRebuilds)
{
    auto request = chapter->SendRequest(100);
    Answer(0, R"("first paragraph\nsecond")");
    auto other = chapter->SendRequest(101);
    Answer(1, R"("another chapter")");
    const float before = chapter->GetItemSize(100, 0).y;
    std::vector<float> seen;
    auto applied = settings->OnSizeChangingSettingApplied().Subscribe([&] {
        seen.push_back(chapter->GetItemSize(100, 0).y);
        seen.push_back(chapter->GetItemSize(101, 0).y);
    });
    // The handler stores two heights per step, so entries 2 and 3 belong to the second step. They
    // are compared with measurements at that final size.
    settings->IncreaseFontSize();
    settings->IncreaseFontSize();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_GT(seen[2], before);
    EXPECT_FLOAT_EQ(seen[3], Measured("  another chapter"));
    EXPECT_FLOAT_EQ(seen[2], Measured("  first paragraph") + 2 * calculator.CalculateLineSpaceHeight());

    settings->IncreaseLineSpacing();
    EXPECT_FLOAT_EQ(chapter->GetItemSize(101, 0).y, Measured("  another chapter"));
}

// Both requests for the same episode go out and both are answered; the first answer wins.
TEST_F(ChapterSourceTest, ResetAndRepeatedAnswersKeepTheFirstResult)
{
    auto request = chapter->SendRequest(100);
    auto again = chapter->SendRequest(100);
    Answer(0, R"("A")");
    // Created after the first answer, so the error it holds comes from the second. That one would
    // give two paragraphs, which makes a replaced result easy to see.
    Orvane::Testing::ErrorLines errors;
    Answer(1, R"("B\nC")");
    EXPECT_EQ(Texts(100), std::vector<std::string>{"  A"});
    EXPECT_EQ(errors.On("GetChapterRequestController"),
              std::vector<std::string>{
                  "Parsing response when an entry with the same episode id already exists, episodeId = 100"});
    chapter->Reset();
    EXPECT_FALSE(chapter->IsReady());
    errors.Clear();
    // After the reset a read still returns something that can be dereferenced: an empty text here,
    // and a count of zero below. Each read logs its own line, in the order of the calls.
    EXPECT_EQ(*chapter->GetItemContent(100, 0), "");
    EXPECT_EQ(chapter->GetItemsCount(100), 0);
    EXPECT_THAT(errors.On("GetChapterRequestController"),
                ::testing::ElementsAre("GetItemContent: chapter resource is not loaded, episodeId = 100, index = 0",
                                       "GetItemsCount: chapter resource is not loaded, episodeId = 100"));
}

TEST(TextHeightCalculatorTest, TheLineGapDoesNotDependOnWhichParagraphCameFirst)
{
    TextHeightCalculator calculator;
    calculator.SetWidth(360);
    calculator.TextField().font = Platform::FontAsset::Default();
    calculator.TextField().fontSize = 42;
    calculator.TextField().lineSpacing = 50;
    // The blank text is the first thing this new calculator measures. Subtracting its plain layout
    // height leaves the gap alone, which must not be zero just because there was no visible glyph.
    const float blankFirst = calculator.GetPreferredHeight("  ", true, 1) -
                             Platform::LayoutText("  ", calculator.TextField(), 360, 0).preferredHeight;
    EXPECT_GT(blankFirst, 0.0f) << "a blank paragraph measured first still gives the real gap";
    // With false no gap is added, so the result equals the plain layout height.
    const float plain = calculator.GetPreferredHeight("Text", false, 1);
    EXPECT_FLOAT_EQ(plain, Platform::LayoutText("Text", calculator.TextField(), 360, 0).preferredHeight);
}

} // namespace
} // namespace Orvane::Reader
