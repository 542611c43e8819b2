// The library's recently viewed list of 32 titles (library cards with covers from the
// development back end) on a 1080 x 1920 headless screen, flung by injected drags: frame time
// p50 / p99 (wall and the main thread's processor time) as a ratio to one bare full-screen 1:1
// SDL_RenderCopy in the same run.
#include <benchmark/benchmark.h>

#include "bench/BenchRig.h"
#include "bench/FrameTiming.h"

#include <algorithm>
#include <string>

#include "devserver/DevServer.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MainScreenTemplates.h"
#include "src/discovery/MyLibraryCategoryTab.h"
#include "src/discovery/MyLibraryTab.h"
#include "src/series/cards/ToonCardTemplates.h"

namespace {

using namespace Orvane;

// The rig and the reference copy both take this size, so the ratio compares work over the same
// number of pixels.
constexpr int W = 1080;
constexpr int H = 1920;
// More than the 20 titles a page holds, so the viewed list spans two pages: 1 to 20 and 21 to 32.
constexpr int Titles = 32;

// The content client: every library page answered at once, covers on the development back end.
class LocalLibrary final : public BenchRig::AnsweringClient {
public:
    explicit LocalLibrary(std::string imagesRoot) : _imagesRoot(std::move(imagesRoot)) { }

private:
    std::string Answer(const std::string& url) const override
    {
        // Any request without the viewed filter gets a total of 0 and an empty data array, so only
        // one list has titles.
        const bool viewed = url.find("filter[viewed]=1") != std::string::npos;
        const int total = viewed ? Titles : 0;
        const std::size_t at = url.find("page=");
        // std::stoi stops at the first character that is not a digit, so "page=2&x=1" gives 2; an
        // address without a page counts as page 1.
        const int page = at == std::string::npos ? 1 : std::stoi(url.substr(at + 5));
        constexpr int PerPage = 20;
        const int first = (page - 1) * PerPage;
        const int last = std::min(total, first + PerPage);
        std::string data;
        for (int i = first; i < last; ++i) {
            const int id = i + 1;
            data += std::string(i > first ? "," : "") + R"({"id": )" + std::to_string(id) +
                    R"(, "type": "comic", "title": "Title )" + std::to_string(id) +
                    R"(", "episodes_count": 12, "finished_episode_count": 3, "last_read_at": 1700000000, "media": )" +
                    BenchRig::VerticalCoverMedia(_imagesRoot, id) + "}";
        }
        // The bounds are one-based and inclusive: page 2 has first 20 and last 32, so it reports
        // 21 and 32. A page with no titles reports null for both.
        const std::string from = last > first ? std::to_string(first + 1) : "null";
        const std::string to = last > first ? std::to_string(last) : "null";
        return R"({"data": [)" + data + R"(], "meta": {"current_page": )" + std::to_string(page) +
               R"(, "last_page": 2, "from": )" + from + R"(, "to": )" + to + R"(, "per_page": 20, "total": )" +
               std::to_string(total) + "}}";
    }

    std::string _imagesRoot;
};

void BM_LibraryRecentlyViewedFling(benchmark::State& state)
{
    // Declared before the client and the rig, so it is destroyed after them and can serve covers
    // for as long as the screen exists.
    Quillora::DevServer::DevServer server(Quillora::DevServer::DevServerOptions{0, ":memory:", 1});
    const int port = server.Start();
    LocalLibrary client("http://127.0.0.1:" + std::to_string(port));
    BenchRig::MainScreenRig rig(W, H);
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    Discovery::MainScreenTemplates::Register(templates);
    Series::ToonCardTemplates::Register(templates);
    Discovery::MainScreen& main = rig.Open(client);

    auto& list = *main.GetMyLibraryTab()->List(Discovery::MyLibraryTab::Tab::RecentlyViewed);
    auto* scroller = list.GetNode().GetComponentInChildren<Platform::RecyclingScroller>();
    // Loading ends before the timed loop starts. The controller and its request are checked first
    // because either may still be null in early frames.
    if (!rig.loop.RunUntil(
            [&] {
                auto* controller = list.Controller();
                return controller && controller->MultipageRequest() &&
                       controller->MultipageRequest()->Total() == Titles && !BenchRig::AnyImageLoading(*rig.main);
            },
            60000)) {
        state.SkipWithError("the list did not load");
        return;
    }
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H);

    BenchFrames::FrameSamples frames;
    bool down = true;
    for (auto _ : state) {
        // Pointer positions count from the bottom: moving up shows the titles further down.
        const Platform::Vector2 from{W / 2.0f, down ? H * 0.15f : H * 0.7f};
        // Going down, the drag runs from y 288 to y 1344; going up, the same distance in reverse.
        const Platform::Vector2 to{W / 2.0f, down ? H * 0.7f : H * 0.15f};
        rig.input.Fling(from, to, 3);
        for (int f = 0; f < 90; ++f)
            frames.Run(rig.loop);
        // The direction changes only near an end and holds in between, so successive flings sweep
        // the whole list instead of pushing against an edge.
        const float position = scroller->NormalizedScrollPosition();
        if (position > 0.95f)
            down = false;
        else if (position < 0.05f)
            down = true;
    }
    frames.Report(state, copyMs);
}
// The fixed count gives 20 flings of 90 frames, 1800 in all, so the percentiles of different runs
// rest on equally many frames.
BENCHMARK(BM_LibraryRecentlyViewedFling)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
