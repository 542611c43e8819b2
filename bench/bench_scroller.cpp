// The recycling scroller under a steady fling over 10 000 title-card rows, and reloading them.
// Allocations are counted by replacing the global operator new.
#include "bench/CountingAllocator.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/ui/OvScrollRect.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Platform;

// Remembers which row the cell shows; -1 means it has not been bound yet.
class CardCell : public RecyclingScrollerCellView {
public:
    int shown = -1;
};

// A title card: cover, title, subtitle and a badge strip of three.
void BuildCard(Node& root)
{
    // The cell component must sit on the template's root, because Rows casts the scroller's cell
    // to CardCell. Each card comes to eight nodes, four of them with images.
    root.AddComponent<CardCell>();
    root.CreateChild("Cover").AddComponent<Image>();
    root.CreateChild("Title");
    root.CreateChild("Subtitle");
    Node& badges = root.CreateChild("Badges");
    for (int i = 0; i < 3; ++i)
        badges.CreateChild("Badge").AddComponent<Image>();
}

// Answers the scroller's questions about the data without storing any rows. With 470 per row and a
// spacing of 16, rows repeat every 486 units, and the whole list is 10000 * 470 + 9999 * 16 =
// 4,859,984 long.
class Rows : public IRecyclingScrollerDelegate {
public:
    int GetNumberOfCells(RecyclingScroller&) override { return 10000; }
    float GetCellViewSize(RecyclingScroller&, int) override { return 470.0f; }
    RecyclingScrollerCellView& GetCellView(RecyclingScroller& scroller, int dataIndex, int) override
    {
        // The name has to match the one List registers. The cast is unchecked and relies on
        // BuildCard having added a CardCell.
        auto& cell = static_cast<CardCell&>(scroller.GetCellView("Bench/TitleCard"));
        // A recycled cell still carries the index of its former row, so it is set on each request.
        cell.shown = dataIndex;
        return cell;
    }
};

// Sets up a full-screen list ready to scroll. The template and the delegate must be in place
// before ReloadData, which needs both to produce cells. The registry is shared by the whole
// process, so the destructor removes the template and the next List can register it again.
struct List {
    List()
    {
        Screen::SetSize(1080, 1920);
        loop.SetManualFrameStep(1000.0 / 120.0);
        TemplateRegistry::Shared().Register("Bench/TitleCard", BuildCard);
        canvas.AddComponent<Canvas>();
        Node& view = canvas.CreateChild("List");
        view.Transform().SetAnchorMin({0, 0});
        // Anchors at opposite corners with a zero size delta make the list fill its parent.
        view.Transform().SetAnchorMax({1, 1});
        view.Transform().SetSizeDelta({0, 0});
        scroll = &view.AddComponent<Orvane::UI::OvScrollRect>();
        scroller = &view.AddComponent<RecyclingScroller>();
        scroller->SetDelegate(&rows);
        scroller->SetSpacing(16);
        scroller->SetLookAheadAfter(470);
        loop.RunFrames(2);
        scroller->ReloadData(0.0f);
        loop.RunFrames(2);
    }
    ~List() { TemplateRegistry::Shared().Unregister("Bench/TitleCard"); }

    // Declaration order matters: the scene is initialised from the loop and the canvas from the
    // scene.
    Loop loop{ClockMode::Manual};
    Scene scene{loop};
    Node& canvas = scene.CreateNode("Canvas");
    Orvane::UI::OvScrollRect* scroll = nullptr;
    RecyclingScroller* scroller = nullptr;
    Rows rows;
};

void BM_SteadyFlingFrame(benchmark::State& state)
{
    List list;
    // Warm the recycling pools.
    for (int i = 0; i < 200; ++i) {
        // Set again before each frame so that the scroll does not slow down. At 8000 units a
        // second and 120 frames a second a frame moves about 67 units, so 200 frames pass some 27
        // rows.
        list.scroller->SetVelocity({0, 8000});
        list.loop.RunFrame();
    }
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        // Jumps back to the top before the end is reached, so the fling is never stopped by the
        // list's edge, however many iterations run.
        if (list.scroller->NormalizedScrollPosition() > 0.95f)
            list.scroller->SetScrollPosition(0.0f);
        list.scroller->SetVelocity({0, 8000}); // a fling that keeps its speed
        list.loop.Advance(1000.0 / 120.0);
        ++frames;
    }
    // The counter was read after the warm-up, so building the list and filling the pools are not
    // counted.
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
    state.counters["active_cells"] = static_cast<double>(list.scroller->ActiveCellViews().size());
}
BENCHMARK(BM_SteadyFlingFrame)->Unit(benchmark::kMicrosecond);

// The same frame with nothing moving: what the loop and scene cost without the scroller's work.
void BM_IdleFrame(benchmark::State& state)
{
    List list;
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        list.loop.Advance(1000.0 / 120.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// Reloads at positions that step by 0.1 and return to 0 once past 0.9, so successive reloads land
// on different rows. No loop frame runs in between, so the figure is the ReloadData call alone.
void BM_ReloadData10000Rows(benchmark::State& state)
{
    List list;
    float at = 0.0f;
    for (auto _ : state) {
        at = at > 0.9f ? 0.0f : at + 0.1f;
        list.scroller->ReloadData(at);
    }
    state.counters["rows"] = 10000;
}
BENCHMARK(BM_ReloadData10000Rows)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
