// A comic's series page with every block (header, description with its chips, pass banner,
// episode previews, the episode row, other formats, bots) on a 1080 x 1920 headless screen: the
// app built through its phase tables against the development back end, the page flung by
// injected drags. Frame time p50 / p99 as a ratio to one bare full-screen 1:1 SDL_RenderCopy in
// the same run, and the longest frame while the page's covers are decoding (pages of new titles
// flung as soon as they open).
#include <SDL.h>
#include <benchmark/benchmark.h>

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
using BenchFrames::Clock;
using BenchFrames::Ms;
using BenchFrames::ThreadCpuMs;

constexpr int W = 1080;
constexpr int H = 1920;
// The catalogue's first comics: ids 1 to 12.
constexpr int DecodingTitles = 6;

bool AnyCoverLoading(Series::ComicPageBase& page)
{
    for (auto* image : page.GetNode().GetComponentsInChildren<UI::LoadableImage>())
        if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
            return true;
    return false;
}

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
    std::vector<double> cpuFrames;
    auto fling = [&](std::vector<double>& frames, double* longestWhileDecoding, int* decodingFrames) {
        // Pointer positions count from the bottom: moving up reads on.
        const Platform::Vector2 from{W / 2.0f, down ? H * 0.2f : H * 0.75f};
        const Platform::Vector2 to{W / 2.0f, down ? H * 0.75f : H * 0.2f};
        down = !down;
        input.Fling(from, to, 3);
        for (int f = 0; f < 90; ++f) {
            Series::ComicPageBase* shown = page();
            const bool decoding = shown && AnyCoverLoading(*shown);
            const auto start = Clock::now();
            const double cpuStart = ThreadCpuMs();
            app.loop.RunFrames(1);
            const double ms = Ms(Clock::now() - start);
            frames.push_back(ms);
            if (!longestWhileDecoding)
                cpuFrames.push_back(ThreadCpuMs() - cpuStart);
            if (decoding && longestWhileDecoding) {
                *longestWhileDecoding = std::max(*longestWhileDecoding, ms);
                ++*decodingFrames;
            }
        }
    };

    // New titles, flung while their covers arrive.
    std::vector<double> openingFrames;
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
    if (!app.WaitUntil([&] { return !AnyCoverLoading(*page()); }, 60000)) {
        state.SkipWithError("the covers did not arrive");
        return;
    }
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H, SDL_BLENDMODE_BLEND);
    const double opaqueCopyMs = BenchFrames::FullScreenCopyMs(W, H, SDL_BLENDMODE_NONE);

    std::vector<double> frames;
    for (auto _ : state)
        fling(frames, nullptr, nullptr);
    std::sort(frames.begin(), frames.end());
    std::sort(cpuFrames.begin(), cpuFrames.end());
    state.counters["frame_cpu_p50_ms"] = cpuFrames[cpuFrames.size() / 2];
    state.counters["frame_cpu_p99_ms"] = cpuFrames[std::min(cpuFrames.size() - 1, cpuFrames.size() * 99 / 100)];
    const double p50 = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["frame_p50_ms"] = p50;
    state.counters["frame_p99_ms"] = p99;
    state.counters["full_screen_copy_ms"] = copyMs;
    state.counters["p50_over_copy"] = p50 / copyMs;
    state.counters["p99_over_copy"] = p99 / copyMs;
    state.counters["full_screen_opaque_copy_ms"] = opaqueCopyMs;
    state.counters["p50_over_opaque_copy"] = p50 / opaqueCopyMs;
    state.counters["p99_over_opaque_copy"] = p99 / opaqueCopyMs;
    state.counters["longest_frame_ms"] = frames.back();
    state.counters["longest_frame_while_decoding_ms"] = longestWhileDecoding;
    state.counters["decoding_frames"] = static_cast<double>(decodingFrames);
    Platform::Screen::Reset();
}
BENCHMARK(BM_SeriesPageFlingComic)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
