/*
 * Tests the reader's row list through a real provider tree and controller, with doubles for the
 * item counts, the ads and the scroller. The fixture's Open points the wrapper at a toon, builds a
 * fresh controller and loads the rows; tests then append episodes to the same wrapper and call
 * Reload to see the effect. Rows turns the list into short strings such as "Para 100:1" so that
 * whole lists can be compared.
 */
#include "src/reader/ReadPageViewModelProviderController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "src/core/config/records/PlacementsConfig.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "tests/doubles/AdManagerDouble.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/IReadPageScroller.h"
#include "src/reader/ReadPageLookAheadParamsApplier.h"
#include "src/reader/ReadPageScrollerExtensions.h"
#include "src/reader/ReadPageViewModelConditions.h"
#include "src/reader/ReadPageViewModelProviders.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {
namespace {

using Type = ReadPageViewModelType;

// Content counts per episode; nothing else is asked by the list model.
class CountingSource final : public IReadPageRequestController {
public:
    void Initialize(std::shared_ptr<Protocol::ToonResource>) override { }
    bool IsReady() const override { return !counts.empty(); }
    void Reset() override { counts.clear(); }
    void Dispose() override { }
    Platform::Task<> SendRequest(int) override { return Platform::Task<>::CompletedTask(); }
    int GetItemsCount(int episodeId) const override
    {
        const auto it = counts.find(episodeId);
        return it == counts.end() ? 0 : it->second;
    }
    const std::string* GetItemContent(int, int) const override { return nullptr; }
    Platform::Vector2 GetItemSize(int, int) const override { return {}; }
    int GetCurrentPosition(int) const override { return 0; }
    int GetContentVersion(int) const override { return 0; }
    std::map<int, int> counts;
};

// The reader's template tree: header, then per episode its title, content, end message and
// next-episode button, then the teaser rows.
ReadPageViewModelProviders ReaderTree(bool separatorsBetweenNovelEpisodes)
{
    ReadPageViewModelProviders episode;
    episode.push_back(std::make_unique<ReadPageViewModelProvider>(Type::EpisodeTitle));
    // Slices and paragraphs are both in the tree; the toon's type decides which of the two adds
    // rows.
    episode.push_back(std::make_unique<ReadPageSliceViewModelProvider>());
    episode.push_back(std::make_unique<ReadPageParagraphViewModelProvider>());
    episode.push_back(std::make_unique<ReadPageViewModelProvider>(Type::EndMessage, true));
    episode.push_back(std::make_unique<ReadPageNextEpisodeButtonViewModelProvider>());
    ReadPageViewModelProviders top;
    top.push_back(std::make_unique<ReadPageViewModelConditionalProvider>(
        Type::PreviousEpisodeButton, std::make_unique<ReadPageViewModelPreviousEpisodeCondition>()));
    top.push_back(std::make_unique<ReadPageViewModelProvider>(Type::SafeAreaIndent));
    top.push_back(
        std::make_unique<ReadPageEpisodeViewModelProvider>(std::move(episode), separatorsBetweenNovelEpisodes));
    top.push_back(std::make_unique<ReadPageViewModelConditionalProvider>(
        Type::NextToon, std::make_unique<ReadPageViewModelNextToonCondition>(), true));
    top.push_back(std::make_unique<ReadPageViewModelProvider>(Type::FooterButtons));
    return top;
}

std::vector<std::string> Rows(const std::vector<ReadPageViewModel>& rows)
{
    // Indexed by the numeric value of the row type, so the order must follow the enum, and a new
    // type needs a name here or the lookup reads past the array.
    static const char* names[] = {"Slice",    "End",     "Sep",  "Ymal",  "Coins",   "Footer", "NextEp",
                                  "NextToon", "NextBtn", "Safe", "Title", "PrevBtn", "Line",   "Para"};
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const auto& row : rows)
        out.push_back(std::string(names[static_cast<int>(row.Type())]) + " " + std::to_string(row.EpisodeId()) + ":" +
                      std::to_string(row.ContentIndex()));
    return out;
}

class ReaderListModelTest : public ::testing::Test {
protected:
    // The wrapper is set up before Reload because the providers read the loaded episodes from it.
    // Calling Open again drops the earlier controller and starts over from the one given episode.
    void Open(std::shared_ptr<Protocol::ToonResource> toon, int episodeId, bool separators = false)
    {
        wrapper.Initialize(std::move(toon), episodeId);
        controller.emplace(ReaderTree(separators));
        controller->Init(scope);
        controller->Reload();
    }

    // Declaration order matters: the wrapper's constructor uses localization, the scope is built
    // from wrapper and source, and the controller, declared last, is destroyed before the objects
    // it points to.
    Testing::ReaderLocalization localization;
    ToonResourceWrapper wrapper{*localization.manager};
    CountingSource source;
    ReadPageViewModelScope scope{wrapper, source, nullptr};
    std::optional<ReadPageViewModelProviderController> controller;
};

TEST_F(ReaderListModelTest, ANovelEpisodeIsFramedByOneSeparatorAndLaterEpisodesOpenWithOne)
{
    source.counts = {{100, 2}, {101, 1}};
    Open(Testing::MakeToon(7, "novel", 2), 100, true);
    wrapper.AppendLoadedEpisode(101);
    controller->Reload();
    // Each novel episode contributes title, separator, paragraphs, separator, end message and
    // separator. The extra row 8 opens episode 101 because separators are on. No next-episode
    // button shows: the episode after 100 is loaded, and nothing follows 101.
    EXPECT_THAT(Rows(controller->ViewModels()),
                ::testing::ElementsAre("Safe 0:0", "Title 100:0", "Sep 100:0", "Para 100:0", "Para 100:1", "Sep 100:0",
                                       "End 100:0", "Sep 100:0", "Sep 101:0", "Title 101:0", "Sep 101:0", "Para 101:0",
                                       "Sep 101:0", "End 101:0", "Sep 101:0", "Footer 0:0"));
    const auto& rows = controller->ViewModels();
    // An identity is made from type, episode id and content index, and both rows are Separator
    // 100:0.
    EXPECT_EQ(rows[2].Id(), rows[5].Id()) << "the frame is the same row twice";
    EXPECT_NE(rows[2].Id(), rows[8].Id());
    // Row 4 is followed by a separator, row 3 by another paragraph, and 99 lies beyond the 16
    // rows.
    EXPECT_TRUE(controller->IsDataIndexTheLastContentItem(4));
    EXPECT_FALSE(controller->IsDataIndexTheLastContentItem(3));
    EXPECT_FALSE(controller->IsDataIndexTheLastContentItem(99));
    EXPECT_EQ(controller->GetDataIndex(101, 0), 11);
    EXPECT_EQ(controller->GetDataIndex(101, 5), -1);
    EXPECT_EQ(controller->GetEpisodeEndMessageItemIndex(101), 13);
    EXPECT_EQ(controller->GetLastSliceIndex(100), 4);

    // Theme: text, headings and the spacing touching them; the end rows keep their own look.
    const std::vector<bool> expected = {true, true, true, true, true, true,  false, false,
                                        true, true, true, true, true, false, false, false};
    // Rows 6 and 7, the end message and the separator below it, are false; row 8 is true because
    // it touches the title of episode 101.
    EXPECT_EQ(controller->ThemeApplicability(), expected);

    Open(Testing::MakeToon(7, "novel", 2), 100, false);
    wrapper.AppendLoadedEpisode(101);
    controller->Reload();
    // With the opening separator gone, the rows after row 7 move up by one, so the title is at 8
    // instead of 9.
    EXPECT_EQ(controller->ViewModels()[8], ReadPageViewModel(Type::EpisodeTitle, 101, 0))
        << "without the setting no separator opens the second episode";
}

TEST_F(ReaderListModelTest, TheNextEpisodeButtonShowsOnlyWhileALaterEpisodeIsNotLoaded)
{
    source.counts = {{100, 3}, {101, 2}};
    Open(Testing::MakeToon(7, "comic", 3), 100);
    // Episode 101 exists but is not loaded, so the button stands under 100, below the end
    // message's separator.
    EXPECT_THAT(Rows(controller->ViewModels()),
                ::testing::ElementsAre("Safe 0:0", "Title 100:0", "Slice 100:0", "Slice 100:1", "Slice 100:2",
                                       "End 100:0", "Sep 100:0", "NextBtn 100:0", "Footer 0:0"));
    EXPECT_EQ(controller->ThemeApplicability(), std::vector<bool>(9, false)) << "comics take no theme";

    // Loading 101 removes the button under 100 and puts one under 101, since the third episode is
    // still not in the list.
    wrapper.AppendLoadedEpisode(101);
    controller->Reload();
    EXPECT_THAT(Rows(controller->ViewModels()),
                ::testing::ElementsAre("Safe 0:0", "Title 100:0", "Slice 100:0", "Slice 100:1", "Slice 100:2",
                                       "End 100:0", "Sep 100:0", "Title 101:0", "Slice 101:0", "Slice 101:1",
                                       "End 101:0", "Sep 101:0", "NextBtn 101:0", "Footer 0:0"));
}

TEST_F(ReaderListModelTest, ContentIndexOfEveryKindOfRow)
{
    source.counts = {{101, 3}, {102, 2}};
    auto toon = Testing::MakeToon(7, "comic", 3);
    toon->nextToon = Testing::MakeToon(8, "comic", 1);
    // Starting at 101, with 100 before it, puts the previous-episode button in row 0; the toon set
    // as nextToon adds the teaser and its separator.
    Open(toon, 101);
    wrapper.AppendLoadedEpisode(102);
    controller->Reload();
    // PrevBtn, Safe, Title 101, 3 slices, End, Sep, Title 102, 2 slices, End, Sep, NextToon, Sep, Footer
    ASSERT_EQ(controller->ViewModels().size(), 16u);
    struct Case {
        int dataIndex;
        std::pair<int, int> expected;
    };
    // The content of 101 is rows 3 to 5 and that of 102 rows 9 to 10. Row 4 gives 4 - 3 = 1; row
    // 6, the end message, is held at the last slice, 2. Row 0 falls back to the start of the first
    // episode, and rows 14, 15 and 40 to the last slice of 102.
    for (const Case& c :
         {Case{0, {101, 0}}, Case{2, {101, 0}}, Case{4, {101, 1}}, Case{6, {101, 2}}, Case{9, {102, 0}},
          Case{10, {102, 1}}, Case{12, {102, 1}}, Case{14, {102, 1}}, Case{15, {102, 1}}, Case{40, {102, 1}}})
        EXPECT_EQ(controller->GetContentIndex(c.dataIndex), c.expected) << c.dataIndex;

    Orvane::Testing::ErrorLines errors;
    EXPECT_EQ(controller->GetLastSliceIndex(555), 0);
    ReadPageViewModelIndexer empty;
    EXPECT_EQ(empty.GetContentIndex(3), std::make_pair(0, 0));
    ReadPageViewModelIndexer gap;
    // Row 1 has id 0 and lies between the runs of 5 and 6, so neither the checks at the two ends
    // nor a run covers it.
    gap.CalculateIndex({ReadPageViewModel(Type::PageSlice, 5, 0), ReadPageViewModel(Type::Separator, 0, 0),
                        ReadPageViewModel(Type::PageSlice, 6, 0)});
    EXPECT_EQ(gap.GetContentIndex(1), std::make_pair(0, 0));
    EXPECT_THAT(errors.Lines(),
                ::testing::ElementsAre(
                    "[ReadPageViewModelProviderController] Unable to get last content index, there is no episode data",
                    "[ReadPageViewModelIndexer] Unable to find content data, indices are not calculated",
                    "[ReadPageViewModelIndexer] Unable to find content data, dataIndex = 1"));
}

TEST_F(ReaderListModelTest, AProviderThatAddsNothingGetsNoSeparator)
{
    ReadPageViewModelProviders top;
    // An empty list of conditions holds, so this row and its separator appear.
    top.push_back(std::make_unique<ReadPageViewModelConditionalProvider>(
        Type::NextToon,
        std::make_unique<ReadPageViewModelAndCondition>(std::vector<std::unique_ptr<IReadPageViewModelCondition>>{}),
        true));
    std::vector<std::unique_ptr<IReadPageViewModelCondition>> both;
    // The toon is a comic, so this condition fails and with it the pair; neither the row nor its
    // separator is added.
    both.push_back(std::make_unique<ReadPageViewModelToonTypeCondition>(Protocol::ToonTypeSingle::Novel));
    both.push_back(std::make_unique<ReadPageViewModelNextToonCondition>());
    top.push_back(std::make_unique<ReadPageViewModelConditionalProvider>(
        Type::YouMayAlsoLike, std::make_unique<ReadPageViewModelAndCondition>(std::move(both)), true));
    wrapper.Initialize(Testing::MakeToon(7, "comic", 1), 100);
    ReadPageViewModelProviderController model(std::move(top));
    model.Init(scope);
    model.Reload();
    EXPECT_THAT(Rows(model.ViewModels()), ::testing::ElementsAre("NextToon 0:0", "Sep 0:0"));
}

TEST_F(ReaderListModelTest, TheFreeCoinsRowNeedsAPlacementThatMayBeShownToday)
{
    Engagement::Testing::AdManagerDouble ads;
    // A limit of 3 or -1 lets the row show, while 0 or a placement that was not added hides it.
    ads.Add("limited", 3);
    ads.Add("off", 0);
    ads.Add("unlimited", -1);
    // Set before Init, which is where the conditions receive the scope.
    scope.adManager = &ads;
    wrapper.Initialize(Testing::MakeToon(7, "comic", 1), 100);
    for (const auto& [placement, shown] : std::vector<std::pair<std::string, bool>>{
             {"limited", true}, {"off", false}, {"unlimited", true}, {"missing", false}}) {
        ReadPageViewModelProviders top;
        top.push_back(std::make_unique<ReadPageViewModelConditionalProvider>(
            Type::FreeCoins, std::make_unique<ReadPageViewModelPlacementCondition>(placement)));
        ReadPageViewModelProviderController model(std::move(top));
        model.Init(scope);
        model.Reload();
        EXPECT_EQ(model.ViewModels().size(), shown ? 1u : 0u) << placement;
    }
}

// GetDataIndex compares nothing but the identity, so two different rows sharing one would make it
// return the wrong row.
TEST(ReadPageViewModelTest, RowsWithDifferentValuesNeverShareAnIdentity)
{
    // Values that a 32-bit hash of the three would be free to collide on.
    EXPECT_NE(ReadPageViewModel::GenerateId(Type::PageSlice, 1, 0),
              ReadPageViewModel::GenerateId(Type::PageSlice, 0, 1));
    EXPECT_NE(ReadPageViewModel::GenerateId(Type::Separator, 5, 0),
              ReadPageViewModel::GenerateId(Type::Paragraph, 5, 0));
    // A built row and GenerateId must agree, since GetDataIndex looks rows up by a generated id.
    EXPECT_EQ(ReadPageViewModel(Type::Paragraph, 5, 3).Id(), ReadPageViewModel::GenerateId(Type::Paragraph, 5, 3));
    Orvane::Testing::ErrorLines errors;
    Protocol::ToonResource show;
    show.type = "show";
    EXPECT_EQ(GetContentViewModelType(show), Type::PageSlice);
    EXPECT_THAT(errors.Lines(),
                ::testing::ElementsAre("[DefaultLogChannel] Unsupported toon resource type, type = show"));
}

// Presents rects as the active rows, starting at first, and records the last look-ahead values it
// was given.
class FakeScroller final : public IReadPageScroller {
public:
    int FirstActiveDataIndex() const override { return first; }
    int LastActiveDataIndex() const override { return static_cast<int>(first + rects.size()) - 1; }
    std::optional<Platform::Rect> CellRect(int dataIndex) const override
    {
        // at() throws for a row outside the active range, so a wrong index fails the test instead
        // of reading stray memory.
        return rects.at(static_cast<std::size_t>(dataIndex - first));
    }
    bool IsReadPageCell(int) const override { return true; }
    void SetLookAhead(float b, float a) override
    {
        before = b;
        after = a;
    }
    int first = 0;
    std::vector<Platform::Rect> rects;
    float before = -1, after = -1;
};

TEST_F(ReaderListModelTest, LookAheadIsTwoAndFourScreenWidthsForComicsAndNoneForNovels)
{
    FakeScroller scroller;
    wrapper.Initialize(Testing::MakeToon(7, "comic", 1), 100);
    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    auto& applier = scene.CreateNode("Reader").AddComponent<ReadPageLookAheadParamsApplier>();
    applier.SetScroller(&scroller);
    applier.SetScreenWidth([] { return 360.0f; });
    applier.Construct(wrapper);
    loop.RunFrames(1);
    EXPECT_EQ(scroller.before, 720.0f);
    EXPECT_EQ(scroller.after, 1440.0f);
    // No frame runs after this, so the applier has to react to the wrapper's change itself.
    wrapper.Initialize(Testing::MakeToon(7, "novel", 1), 100);
    EXPECT_EQ(scroller.before, 0.0f);
    EXPECT_EQ(scroller.after, 0.0f);
}

TEST_F(ReaderListModelTest, TheFirstVisibleRowSkipsSpacingRows)
{
    source.counts = {{100, 2}};
    Open(Testing::MakeToon(7, "comic", 1), 100);
    FakeScroller scroller;
    // Rows 0..3 stacked downwards from y = 100; the screen shows y 0..200 (x 0..360).
    scroller.rects = {Platform::Rect(0, 250, 360, 50), Platform::Rect(0, 150, 360, 100),
                      Platform::Rect(0, 50, 360, 100), Platform::Rect(0, -50, 360, 100)};
    const Platform::Rect screen(0, 0, 360, 200);
    int index = -1;
    // y grows upwards here: row 0 covers 250 to 300 and is off the screen, row 1 covers 150 to 250
    // and reaches in, and row 3 covers -50 to 50.
    EXPECT_TRUE(ReadPageScrollerExtensions::TryGetFirstVisibleDataIndex(scroller, screen, index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(ReadPageScrollerExtensions::TryGetLastVisibleDataIndex(scroller, screen, index));
    EXPECT_EQ(index, 3);
    scroller.rects[1] = Platform::Rect(0, 200, 360, 50); // touching the top edge still counts
    // The id is taken from the controller's rows at the found index; row 1 is the title, after the
    // safe-area row.
    const auto [dataIndex, id] =
        ReadPageScrollerExtensions::GetFirstReadPageCellViewId(scroller, screen, controller->ViewModels(), "Test");
    EXPECT_EQ(dataIndex, 1);
    EXPECT_EQ(id, ReadPageViewModel::GenerateId(Type::EpisodeTitle, 100, 0));
}

} // namespace
} // namespace Orvane::Reader
