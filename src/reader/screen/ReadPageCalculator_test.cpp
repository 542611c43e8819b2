/*
 * Checks the height sums and normalized scroll positions against a real cell factory and row
 * provider, with a stub standing in for the content requests. The fixture puts a scroller and
 * factory on a 400 by 800 node, then builds the rows of one episode from the stub's slice sizes.
 * Each test makes its own calculator over that shared factory and row list.
 */
#include "src/reader/screen/ReadPageCalculator.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/ReadPageViewModelProviders.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/cells/ReadPageCellViewFactory.h"

namespace Orvane::Reader {
namespace {

// Slice pixel sizes of episode 100, by index.
class SlicesOf100 final : public IReadPageRequestController {
public:
    // The number of sizes passed in is also the number of slices episode 100 reports.
    explicit SlicesOf100(std::vector<Platform::Vector2> sizes) : _sizes(std::move(sizes)) { }
    void Initialize(std::shared_ptr<Protocol::ToonResource>) override { }
    bool IsReady() const override { return true; }
    void Reset() override { }
    void Dispose() override { }
    Platform::Task<> SendRequest(int) override { return Platform::Task<>::CompletedTask(); }
    // Other episodes report no items, so rows can come from episode 100 alone.
    int GetItemsCount(int episodeId) const override { return episodeId == 100 ? static_cast<int>(_sizes.size()) : 0; }
    const std::string* GetItemContent(int, int) const override { return nullptr; }
    // The index is not checked, so it must lie below the count given by GetItemsCount.
    Platform::Vector2 GetItemSize(int, int index) const override { return _sizes[static_cast<std::size_t>(index)]; }
    int GetCurrentPosition(int) const override { return 0; }
    int GetContentVersion(int) const override { return 0; }

private:
    std::vector<Platform::Vector2> _sizes;
};

// One comic episode of slices 200, 200 and 400 tall on a 400-wide screen: 800 in all.
class ReadPageCalculatorTest : public ::testing::Test {
protected:
    ReadPageCalculatorTest()
    {
        Platform::RectTransform& rect = screen.Transform();
        rect.SetSizeDelta({400, 800});
        auto& scroller = screen.AddComponent<Platform::RecyclingScroller>();
        auto& cells = screen.AddComponent<ReadPageCellViewFactory>();
        cells.Construct(content);
        cells.Setup(scroller, rect, {});
        cells.PrepareForReload();
        // The wrapper gets its title and episode before Reload, because the rows are built from it
        // and from content.
        wrapper.Initialize(Testing::MakeToon(7, "comic", 1), 100);
        rows.Init({wrapper, content});
        rows.Reload();
        factory = &cells;
    }
    // The lists are filled with push_back because unique_ptr elements cannot be copied out of an
    // initializer list. Slices are the only provider within the episode, so no other row adds
    // height to the sums.
    static ReadPageViewModelProviders SlicesOnly()
    {
        ReadPageViewModelProviders episode;
        episode.push_back(std::make_unique<ReadPageSliceViewModelProvider>());
        ReadPageViewModelProviders top;
        top.push_back(std::make_unique<ReadPageEpisodeViewModelProvider>(std::move(episode), false));
        return top;
    }
    static ReadPageViewModelId Slice(int index) { return {ReadPageViewModelType::PageSlice, 100, index}; }

    // Order matters from here on: members are built top to bottom and destroyed in reverse, and
    // scene needs loop, screen needs scene, and wrapper needs localization.
    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    Platform::Node& screen = scene.CreateNode("Screen");
    Testing::ReaderLocalization localization;
    ToonResourceWrapper wrapper{*localization.manager};
    // The sizes are twice as wide as the screen, so each slice shows at half size: 800 by 400
    // becomes 400 by 200.
    SlicesOf100 content{{{800, 400}, {800, 400}, {800, 800}}};
    ReadPageViewModelProviderController rows{SlicesOnly()};
    ReadPageCellViewFactory* factory = nullptr;
};

TEST_F(ReadPageCalculatorTest, HeightsAddUpAlongTheRows)
{
    const ReadPageCalculator calculator(*factory, rows);
    // Stops the test here if the rows differ, since the sums below assume exactly three.
    ASSERT_EQ(rows.ViewModels().size(), 3u);
    EXPECT_FLOAT_EQ(calculator.CalculatePageHeight(), 800.0f);
    EXPECT_FLOAT_EQ(calculator.CalculatePageDistanceUntilCell(Slice(0)), 0.0f);
    EXPECT_FLOAT_EQ(calculator.CalculatePageDistanceUntilCell(Slice(2)), 400.0f);
    // A row that is not in the list lies after all of them.
    EXPECT_FLOAT_EQ(calculator.CalculatePageDistanceUntilCell(Slice(9)), 800.0f);
}

TEST_F(ReadPageCalculatorTest, TheNormalizedPositionOfARowStaysInsideTheListAndNeverDividesByZero)
{
    const ReadPageCalculator calculator(*factory, rows);
    struct Case {
        int row;
        float offset;
        float viewport;
        float position;
    };
    // The scrollable length is 800 - 400 = 400 in the first four cases: 200 / 400 = 0.5, 300 / 400
    // = 0.75, -50 / 400 clamps to 0, and 500 / 400 clamps to 1.
    for (const Case c :
         {Case{1, 0, 400, 0.5f}, Case{1, 100, 400, 0.75f}, Case{0, -50, 400, 0.0f}, Case{2, 100, 400, 1.0f},
          // Content as tall as the screen, or shorter, cannot scroll: the top.
          Case{1, 0, 800, 0.0f}, Case{2, 30, 1000, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.viewport));
        const float position = calculator.CalculateScrollPositionForViewModelId(Slice(c.row), c.offset, c.viewport);
        EXPECT_FLOAT_EQ(position, c.position);
    }
}

} // namespace
} // namespace Orvane::Reader
