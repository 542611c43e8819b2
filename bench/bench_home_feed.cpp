// The home tab's "all" feed (every block the development back end serves for it, covers from
// the back end) on a 1080 x 1920 headless screen: the frames from the blocks answer to the built
// feed, then the feed flung by injected drags: frame time p50 / p99 (wall and the main thread's
// processor time) as a ratio to one bare full-screen 1:1 SDL_RenderCopy in the same run.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include "bench/BenchRig.h"
#include "bench/FrameTiming.h"

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/ScrollRect.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MainScreenTemplates.h"
#include "src/discovery/home/HomeTab.h"
#include "src/discovery/home/HomeTabCategoryTab.h"
#include "src/discovery/home/HomeTemplates.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ToonCardTemplates.h"

namespace {

using namespace Orvane;

constexpr int W = 1080;
constexpr int H = 1920;
const std::vector<std::string> Slugs = {"home_carousel",
                                        "editors_choice_comics",
                                        "editors_choice_novels",
                                        "editors_choice_v2_shows",
                                        "ranking_top",
                                        "genres",
                                        "offers"};

// The content client: the blocks answer, fetched once from the development back end, given at once.
class LocalBlocks final : public BenchRig::AnsweringClient {
public:
    explicit LocalBlocks(std::string answer) : _answer(std::move(answer)) { }

private:
    std::string Answer(const std::string& url) const override
    {
        return url.rfind("/v1/blocks", 0) == 0 ? _answer : std::string(R"({"data": []})");
    }

    std::string _answer;
};

void BM_HomeAllFeedFling(benchmark::State& state)
{
    Quillora::DevServer::DevServer server(Quillora::DevServer::DevServerOptions{0, ":memory:", 1});
    const int port = server.Start();
    std::string joined;
    for (const std::string& slug : Slugs)
        joined += (joined.empty() ? "" : ",") + slug;
    httplib::Client fetch("127.0.0.1", port);
    const auto blocks = fetch.Get("/api/v1/blocks?slugs=" + joined);
    if (!blocks || blocks->status != 200) {
        state.SkipWithError("no blocks from the back end");
        return;
    }
    LocalBlocks client(blocks->body);
    BenchRig::MainScreenRig rig(W, H);
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    Discovery::MainScreenTemplates::Register(templates);
    Discovery::HomeTemplates::Register(templates);
    Series::CardTemplates::Register(templates);
    Series::ToonCardTemplates::Register(templates);
    Platform::Loop& loop = rig.loop;
    Discovery::MainScreen* screen = &rig.Open(client);
    loop.RunFrames(2);
    screen->SelectTab(Discovery::MainScreen::Tab::Home, false);
    loop.RunFrames(2);
    auto* home = dynamic_cast<Discovery::HomeTab*>(screen->HomeTab());
    auto& feed = *home->Category(Discovery::HomeTab::Tab::All);
    CategoryConfig config;
    config.blocks = Slugs;
    config.navigationButtons = std::vector<NavigationButtonSettings>{};
    feed.Init(config, {});
    int buildFrames = 0;
    while (feed.CreatedViews().empty() && buildFrames < 100000) {
        loop.RunFrames(1);
        ++buildFrames;
    }
    if (feed.CreatedViews().empty() || !loop.RunUntil([&] { return !BenchRig::AnyImageLoading(*rig.main); }, 60000)) {
        state.SkipWithError("the feed did not load");
        return;
    }
    Platform::ScrollRect& scroll = *feed.BaseScrollRect();
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H);

    BenchFrames::FrameSamples frames;
    bool down = true;
    float lowest = 1;
    for (auto _ : state) {
        // Pointer positions count from the bottom: moving up shows the blocks further down.
        const Platform::Vector2 from{W / 2.0f, down ? H * 0.15f : H * 0.7f};
        const Platform::Vector2 to{W / 2.0f, down ? H * 0.7f : H * 0.15f};
        rig.input.Fling(from, to, 3);
        for (int f = 0; f < 90; ++f)
            frames.Run(loop);
        const float position = scroll.VerticalNormalizedPosition();
        lowest = std::min(lowest, position);
        if (position < 0.05f)
            down = false;
        else if (position > 0.95f)
            down = true;
    }
    state.counters["build_frames"] = buildFrames;
    state.counters["lowest_position"] = lowest;
    frames.Report(state, copyMs);
}
BENCHMARK(BM_HomeAllFeedFling)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
