// A comic's series page with every block (header, description with its chips, pass banner,
// episode previews, the episode row, other formats, bots) on a 1080 x 1920 headless screen: the
// app built through its phase tables against the development back end, the page flung by
// injected drags. Frame time p50 / p99 as a ratio to one bare full-screen 1:1 SDL_RenderCopy in
// the same run, and the longest frame while the page's covers are decoding (pages of new titles
// flung as soon as they open).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BenchRig.h"
#include "bench/FrameTiming.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"
#include "platform/window/FramePresenter.h"
#include "src/backend/records/ToonResource.h"
#include "src/series/page/ComicPageBase.h"
#include "src/series/page/ComicPageScreens.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/ui/LoadableImage.h"
#include "tests/e2e/AppStart_testsupport.h"

namespace {

using namespace Orvane;

constexpr int W = 1080;
constexpr int H = 1920;
// The catalogue's first comics: ids 1 to 12.
constexpr int DecodingTitles = 6;

std::shared_ptr<Protocol::ToonResource> Comic(int id)
{
    auto toon = std::make_shared<Protocol::ToonResource>();
    toon->id = id;
    toon->type = "comic";
    return toon;
}

void BM_SeriesPageFlingComic(benchmark::State& state)
{
    Quillora::DevServer::DevServer server(Quillora::DevServer::DevServerOptions{0, ":memory:", 1, 0});
    const int port = server.Start();
    Platform::Testing::TempFolder data;
    Platform::Screen::SetSize(W, H);
    E2e::AppStart app(
        E2e::AppStart::Environment(data.Path(), "http://127.0.0.1:" + std::to_string(port), server.CommunityBaseUrl()));
    app.loop.SetManualFrameStep(1000.0 / 120.0);
    if (!app.FinishStart(60000) || !app.Managers()) {
        state.SkipWithError("the app did not start");
        return;
    }
    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(app.loop, *renderer, options);
    Platform::EventSystem events(app.loop);
    Platform::TestInputDriver input(app.loop, events);
    auto& pages = app.Managers()->Resolve<Series::ComicPageScreensManager>();
    auto page = [&]() -> Series::ComicPageBase* {
        const auto& map = pages.ScreenInfoByType();
        auto found = map.find(Series::ComicPageScreen::ScreenType);
        return found == map.end() ? nullptr : found->second.instance;
    };
    bool down = true;
    auto fling = [&](BenchFrames::FrameSamples& frames, double* longestWhileDecoding, int* decodingFrames) {
        // Pointer positions count from the bottom: moving up reads on.
        const Platform::Vector2 from{W / 2.0f, down ? H * 0.2f : H * 0.75f};
        const Platform::Vector2 to{W / 2.0f, down ? H * 0.75f : H * 0.2f};
        down = !down;
        input.Fling(from, to, 3);
        for (int f = 0; f < 90; ++f) {
            Series::ComicPageBase* shown = page();
            const bool decoding = shown && BenchRig::AnyImageLoading(shown->GetNode());
            const double ms = frames.Run(app.loop);
            if (decoding && longestWhileDecoding) {
                *longestWhileDecoding = std::max(*longestWhileDecoding, ms);
                ++*decodingFrames;
            }
        }
    };

    // New titles, flung while their covers arrive.
    BenchFrames::FrameSamples openingFrames;
    double longestWhileDecoding = 0.0;
    int decodingFrames = 0;
    for (int id = 1; id <= DecodingTitles; ++id) {
        pages.Open(Comic(id));
        if (!app.WaitUntil([&] { return page() && page()->IsInitialized() && !pages.IsBusy(); }, 60000)) {
            state.SkipWithError("the page did not open");
            return;
        }
        fling(openingFrames, &longestWhileDecoding, &decodingFrames);
    }
    if (!app.WaitUntil([&] { return !BenchRig::AnyImageLoading(page()->GetNode()); }, 60000)) {
        state.SkipWithError("the covers did not arrive");
        return;
    }
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H, SDL_BLENDMODE_BLEND);
    const double opaqueCopyMs = BenchFrames::FullScreenCopyMs(W, H, SDL_BLENDMODE_NONE);

    BenchFrames::FrameSamples frames;
    for (auto _ : state)
        fling(frames, nullptr, nullptr);
    frames.Report(state, copyMs, opaqueCopyMs);
    state.counters["longest_frame_while_decoding_ms"] = longestWhileDecoding;
    state.counters["decoding_frames"] = static_cast<double>(decodingFrames);
    Platform::Screen::Reset();
}
BENCHMARK(BM_SeriesPageFlingComic)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
