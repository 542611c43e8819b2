/*
 * Drives a RecyclingScroller through a simulated scroll view and checks which rows exist, where
 * they stand and how often cells were made or bound. ScrollerTest wires the parts together: the
 * scroller asks Rows for the count and sizes, and Rows calls back into GetCellView, which turns to
 * the instantiator when it has no recycled cell to hand out. SetPadding, SetSpacing and
 * SetLookAheadAfter merely store their values, so tests call them before ReloadData lays the rows
 * out. Expected positions are worked out by hand from row size, spacing and padding.
 */
#include "platform/ui/RecyclingScroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/ScrollView_testsupport.h"

namespace Platform {
namespace {

class TestCell : public RecyclingScrollerCellView {
public:
    int refreshed = 0;
    void RefreshCellView() override { ++refreshed; }
};

// Rows of given heights, each bound to a TestCell made from one template.
class Rows : public IRecyclingScrollerDelegate {
public:
    std::vector<float> sizes;
    std::vector<int> bound; // data indices in binding order
    int GetNumberOfCells(RecyclingScroller&) override { return static_cast<int>(sizes.size()); }
    float GetCellViewSize(RecyclingScroller&, int i) override { return sizes[static_cast<std::size_t>(i)]; }
    RecyclingScrollerCellView& GetCellView(RecyclingScroller& scroller, int dataIndex, int) override
    {
        // Logged on each bind, whether the cell is new or recycled; the made counter alone would
        // miss the reused ones.
        bound.push_back(dataIndex);
        return scroller.GetCellView("Tests/ScrollerRow");
    }
};

struct ScrollerTest : ::testing::Test {
    ScrollerTest()
    {
        // The registry is shared beyond this fixture, so the destructor unregisters the same path.
        TemplateRegistry::Shared().Register("Tests/ScrollerRow", [](Node& root) { root.AddComponent<TestCell>(); });
        scroller = &f.viewNode.AddComponent<RecyclingScroller>();
        scroller->SetDelegate(&rows);
        scroller->SetInstantiator([this](std::string_view path, Node& parent) -> Node& {
            ++made;
            return TemplateRegistry::Shared().Instantiate(path, &parent);
        });
        scroller->cellViewInstantiated.Add([this](RecyclingScroller&, RecyclingScrollerCellView&) { ++hooked; });
        rows.sizes.assign(100, 100.0f);
    }
    ~ScrollerTest() override { TemplateRegistry::Shared().Unregister("Tests/ScrollerRow"); }

    // Top edge of a cell below the viewport's top edge.
    float TopBelowView(const RecyclingScrollerCellView& cell) const
    {
        // Corner 0 is bottom left, 1 top left and 2 top right. World y grows upwards, so view top
        // minus cell top is positive for a cell further down.
        return f.viewNode.Transform().GetWorldCorners()[1].y - cell.Transform().GetWorldCorners()[1].y;
    }

    ScrollViewFixture<> f{0.0f};
    Rows rows;
    RecyclingScroller* scroller = nullptr;
    int made = 0;
    int hooked = 0;
};

TEST_F(ScrollerTest, OnlyVisibleRowsAndTheLookAheadExistAndScrollingRecyclesThem)
{
    scroller->SetPadding({0, 0, 20, 0});
    scroller->SetSpacing(10.0f);
    scroller->SetLookAheadAfter(100.0f);
    scroller->ReloadData();
    // 300 view + 100 look-ahead from 0: rows start at 20, 130, 240, 350 (400 is the end).
    EXPECT_EQ(scroller->StartDataIndex(), 0);
    // Row 4 would start at 20 + 4 * 110 = 460, past the end at 400, so four cells are made and
    // each is announced once.
    EXPECT_EQ(scroller->EndDataIndex(), 3);
    EXPECT_EQ(made, 4);
    EXPECT_EQ(hooked, 4);
    ASSERT_NE(scroller->GetCellViewAtDataIndex(1), nullptr);
    EXPECT_FLOAT_EQ(TopBelowView(*scroller->GetCellViewAtDataIndex(1)), 130.0f);
    EXPECT_EQ(scroller->GetCellViewAtDataIndex(4), nullptr);
    EXPECT_FLOAT_EQ(f.contentNode.Transform().GetRect().height, 20.0f + 100 * 100.0f + 99 * 10.0f);

    for (int i = 0; i < 20; ++i)
        f.input.Drag({100, 50}, {100, 250}, 4);
    EXPECT_GT(scroller->StartDataIndex(), 10);
    // Rows of 100 repeat every 110 units, so at most five can touch the 400 unit window at once;
    // six leaves room for one spare.
    EXPECT_LE(made, 6); // cells are reused, not made per row
    for (RecyclingScrollerCellView* cell : scroller->ActiveCellViews())
        EXPECT_NEAR(TopBelowView(*cell),
                    scroller->GetScrollPositionForDataIndex(cell->DataIndex()) - scroller->ScrollPosition(), 1e-3f);
}

TEST_F(ScrollerTest, ReloadAtTheCurrentPositionKeepsRowOffsetsExactlyAndBindsAtOnce)
{
    // Heights run from 77 to 77 + 6 * 13.3 = 156.8 and are mostly fractional, so rounded offsets
    // would show up as a difference.
    for (std::size_t i = 0; i < rows.sizes.size(); ++i)
        rows.sizes[i] = 77.0f + static_cast<float>(i % 7) * 13.3f;
    scroller->SetSpacing(7.5f);
    scroller->ReloadData();
    f.input.Fling({100, 50}, {100, 280}, 3);
    f.loop.RunFrames(7);
    std::vector<std::pair<int, float>> before;
    for (RecyclingScrollerCellView* cell : scroller->ActiveCellViews())
        before.emplace_back(cell->DataIndex(), TopBelowView(*cell));
    const Vector2 velocity = scroller->Velocity();
    // The fling must still be running here, or the velocity comparison at the end would pass with
    // two zeros.
    ASSERT_NE(velocity.y, 0.0f);

    rows.bound.clear();
    scroller->ReloadData(scroller->NormalizedScrollPosition());
    scroller->SetVelocity(velocity);
    EXPECT_FALSE(rows.bound.empty()); // rebound before ReloadData returned
    std::vector<std::pair<int, float>> after;
    for (RecyclingScrollerCellView* cell : scroller->ActiveCellViews())
        after.emplace_back(cell->DataIndex(), TopBelowView(*cell));
    // Compared without a tolerance: a row that drifts by a single float step across the reload
    // fails the test.
    EXPECT_EQ(after, before);
    EXPECT_EQ(scroller->Velocity(), velocity);
}

TEST_F(ScrollerTest, JumpToDataIndexPlacesTheCellPointAtTheViewportPoint)
{
    scroller->SetSpacing(10.0f);
    scroller->ReloadData();
    const struct {
        int index;
        float scrollerOffset;
        float cellOffset;
        bool useSpacing;
        float expected;
    } cases[] = {
        {5, 0.0f, 0.0f, false, 550.0f},
        {5, 0.0f, 0.0f, true, 545.0f}, // half the gap above counts as the cell's
        {5, 0.5f, 0.5f, false, 550.0f + 50.0f - 150.0f},
        {0, 0.5f, 0.0f, false, 0.0f}, // clamped at the top
        {99, 0.0f, 0.0f, false, 100 * 100.0f + 99 * 10.0f - 300.0f}, // clamped at the end
    };
    for (const auto& c : cases) {
        int completed = 0;
        scroller->JumpToDataIndex(c.index, c.scrollerOffset, c.cellOffset, c.useSpacing,
                                  RecyclingScroller::TweenType::Immediate, 0.0f, [&] { ++completed; });
        // Read straight after the call, with no frame run in between: an immediate jump has to
        // move the content and call its completion before it returns.
        EXPECT_FLOAT_EQ(scroller->ScrollPosition(), c.expected) << c.index;
        EXPECT_EQ(completed, 1);
        // In the last case the view covers 10690 to 10990, so row 97 (10670 to 10770) is the
        // topmost one showing.
        EXPECT_NE(scroller->GetCellViewAtDataIndex(std::min(c.index, 97)), nullptr);
    }
}

TEST_F(ScrollerTest, TweenedJumpArrivesAfterItsTimeAndCompletesOnce)
{
    scroller->ReloadData();
    int completed = 0;
    scroller->JumpToDataIndex(10, 0.0f, 0.0f, false, RecyclingScroller::TweenType::EaseInOutQuad, 0.2f,
                              [&] { ++completed; });
    // Ten frames fall short of the 0.2 s tween and the eleven after them carry it past the end, so
    // both the midway state and the arrival are seen.
    f.loop.RunFrames(10);
    EXPECT_GT(scroller->ScrollPosition(), 0.0f);
    EXPECT_LT(scroller->ScrollPosition(), 1000.0f);
    EXPECT_EQ(completed, 0);
    f.loop.RunFrames(11);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 1000.0f);
    EXPECT_EQ(completed, 1);
    // Row 9 covers 900 to 1000 and only touches the view's top edge, which must not count as
    // visible.
    EXPECT_EQ(scroller->StartDataIndex(), 10);
}

TEST_F(ScrollerTest, SlowingMotionSnapsToTheWatchedCell)
{
    RecyclingScroller::SnapSettings snap;
    snap.enabled = true;
    snap.velocityThreshold = 200.0f;
    snap.watchOffset = 0.5f;
    snap.jumpToOffset = 0.5f;
    snap.cellCenterOffset = 0.5f;
    snap.tweenTime = 0.1f;
    scroller->SetSnap(snap);
    scroller->ReloadData();
    std::vector<int> snapped;
    scroller->scrollerSnapped.Add(
        [&](RecyclingScroller&, int, int dataIndex, RecyclingScrollerCellView*) { snapped.push_back(dataIndex); });
    f.input.Fling({100, 50}, {100, 200}, 3);
    f.loop.RunFrames(400);
    // Exactly one: the snap's own tween also slows to a stop and must not set off another snap.
    // The assertion is fatal because the first entry is read next.
    ASSERT_EQ(snapped.size(), 1u);
    // The snapped cell's centre sits at the viewport's centre.
    const float centre = scroller->GetScrollPositionForDataIndex(snapped[0]) + 50.0f;
    // This can hold for rows 1 to 98 only. Centring row 0 would need position 50 - 150 = -100,
    // which is outside the scrollable range.
    EXPECT_NEAR(centre - scroller->ScrollPosition(), 150.0f, 1e-3f);
}

TEST_F(ScrollerTest, HorizontalScrollerLaysRowsOutFromTheLeftWithPadding)
{
    scroller->SetDirection(RecyclingScroller::ScrollDirection::Horizontal);
    // The order is left, right, top, bottom: 15 moves the first row in, and 10 + 10 is taken off
    // the height across the scroll axis.
    scroller->SetPadding({15, 5, 10, 10});
    scroller->SetSpacing(5.0f);
    rows.sizes.assign(10, 60.0f);
    scroller->ReloadData();
    EXPECT_EQ(scroller->StartDataIndex(), 0);
    EXPECT_EQ(scroller->EndDataIndex(), 2); // 15, 80, 145 start inside the 200 wide view
    const auto corners = scroller->GetCellViewAtDataIndex(1)->Transform().GetWorldCorners();
    const auto view = f.viewNode.Transform().GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x - view[0].x, 80.0f);
    EXPECT_FLOAT_EQ(corners[2].x - corners[0].x, 60.0f);
    EXPECT_FLOAT_EQ(corners[1].y - corners[0].y, 300.0f - 20.0f);
}

// A host may fill its list while it is hidden and was never shown: the scroller has not woken
// yet, and lays the rows out once it does.
TEST_F(ScrollerTest, AReloadBeforeTheScrollerFirstWokeRunsWhenItWakes)
{
    Node& hidden = f.canvasNode.CreateChild("Hidden");
    // Hidden before the scroller is added, so that adding it does not wake it.
    hidden.SetActive(false);
    Node& view = hidden.CreateChild("View");
    view.Transform().SetSizeDelta({200, 300});
    auto& late = view.AddComponent<RecyclingScroller>();
    late.SetDelegate(&rows);
    late.SetInstantiator([](std::string_view path, Node& parent) -> Node& {
        return TemplateRegistry::Shared().Instantiate(path, &parent);
    });
    late.ReloadData();
    EXPECT_EQ(late.GetCellViewAtDataIndex(0), nullptr);

    hidden.SetActive(true);
    // No frame is run after SetActive, so the stored reload has to take place during the wake-up
    // itself.
    ASSERT_NE(late.GetCellViewAtDataIndex(0), nullptr);
    EXPECT_EQ(late.StartDataIndex(), 0);
    // Rows 0 to 2 fill the 300 unit view. Row 3 starts exactly on its end, so the check leaves
    // open whether it is active.
    EXPECT_GE(late.EndDataIndex(), 2);
}

TEST_F(ScrollerTest, RefreshActiveCellViewsReachesEveryActiveCell)
{
    scroller->ReloadData();
    scroller->RefreshActiveCellViews();
    // Binding leaves the counter at 0, so 1 means that each cell was refreshed once and none
    // twice.
    for (RecyclingScrollerCellView* cell : scroller->ActiveCellViews())
        EXPECT_EQ(static_cast<TestCell*>(cell)->refreshed, 1);
}

} // namespace
} // namespace Platform
