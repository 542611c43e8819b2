// The home tab's "all" feed (every block the development back end serves for it, covers from
// the back end) on a 1080 x 1920 headless screen: the frames from the blocks answer to the built
// feed, then the feed flung by injected drags: frame time p50 / p99 (wall and the main thread's
// processor time) as a ratio to one bare full-screen 1:1 SDL_RenderCopy in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include "bench/FrameTiming.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/di/Container.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SdlRenderer.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/ScrollRect.h"
#include "platform/window/FramePresenter.h"
#include "src/backend/client/IGameClient.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MainScreenTemplates.h"
#include "src/discovery/home/HomeTab.h"
#include "src/discovery/home/HomeTabCategoryTab.h"
#include "src/discovery/home/HomeTemplates.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ToonCardTemplates.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableImage.h"

namespace {

using namespace Orvane;
using BenchFrames::Clock;
using BenchFrames::Ms;
using BenchFrames::ThreadCpuMs;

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
class LocalBlocks final : public Protocol::IGameClient {
public:
    explicit LocalBlocks(std::string answer) : _answer(std::move(answer)) { }
    Platform::Event<>& OnReloadFailedRequests() override { return _reload; }
    Platform::Task<Protocol::NetworkResponse> SendRequest(Network::HttpMethod, std::string url,
                                                          Protocol::RequestHeaders, bool, Platform::CancellationToken,
                                                          std::optional<std::string>,
                                                          std::optional<std::string>) override
    {
        return Platform::Task<Protocol::NetworkResponse>::FromResult(
            {200, url.rfind("/v1/blocks", 0) == 0 ? _answer : std::string(R"({"data": []})")});
    }

protected:
    Utils::GenericListeners& GlobalRequestListeners() override { return _listeners; }
    Utils::GenericListeners& GlobalResponseListeners() override { return _listeners; }

private:
    std::string _answer;
    Platform::Event<> _reload;
    Utils::GenericListeners _listeners;
};

bool CoversShown(Platform::Node& root)
{
    for (auto* image : root.GetComponentsInChildren<Orvane::UI::LoadableImage>())
        if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
            return false;
    return true;
}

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
    Platform::Screen::SetSize(W, H);
    Platform::Loop loop(Platform::ClockMode::Manual);
    loop.SetManualFrameStep(1000.0 / 120.0);
    Platform::HttpClient http(loop);
    Orvane::UI::ContentLoaderPool loaders(&http);
    LocalBlocks client(blocks->body);
    Series::Testing::KeyTexts texts;
    Series::Testing::ManualClock clock;
    Platform::Container container;
    container.Bind<Protocol::IGameClient>().FromInstance(client);
    container.Bind<Localization::ILocalizationManager>().FromInstance(texts);
    container.Bind<ITimeManager>().FromInstance(clock);
    container.Bind<Orvane::UI::ContentLoaderPool>().FromInstance(loaders);
    container.Build();
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    Discovery::MainScreenTemplates::Register(templates);
    Discovery::HomeTemplates::Register(templates);
    Series::CardTemplates::Register(templates);
    Series::ToonCardTemplates::Register(templates);

    Platform::Scene scene(loop);
    Platform::Node& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    canvas.AddComponent<Platform::GraphicRaycaster>();
    Platform::EventSystem events(loop);
    Platform::TestInputDriver input(loop, events);
    Platform::Node& main = templates.Instantiate(Discovery::MainScreen::TemplatePath, &canvas, true, &container);
    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(loop, *renderer, options);

    auto* screen = main.GetComponent<Discovery::MainScreen>();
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
    if (feed.CreatedViews().empty() || !loop.RunUntil([&] { return CoversShown(main); }, 60000)) {
        state.SkipWithError("the feed did not load");
        return;
    }
    Platform::ScrollRect& scroll = *feed.BaseScrollRect();
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H);

    std::vector<double> frames;
    std::vector<double> cpuFrames;
    bool down = true;
    float lowest = 1;
    for (auto _ : state) {
        // Pointer positions count from the bottom: moving up shows the blocks further down.
        const Platform::Vector2 from{W / 2.0f, down ? H * 0.15f : H * 0.7f};
        const Platform::Vector2 to{W / 2.0f, down ? H * 0.7f : H * 0.15f};
        input.Fling(from, to, 3);
        for (int f = 0; f < 90; ++f) {
            const auto start = Clock::now();
            const double cpuStart = ThreadCpuMs();
            loop.RunFrames(1);
            frames.push_back(Ms(Clock::now() - start));
            cpuFrames.push_back(ThreadCpuMs() - cpuStart);
        }
        const float position = scroll.VerticalNormalizedPosition();
        lowest = std::min(lowest, position);
        if (position < 0.05f)
            down = false;
        else if (position > 0.95f)
            down = true;
    }
    std::sort(frames.begin(), frames.end());
    std::sort(cpuFrames.begin(), cpuFrames.end());
    const double p50 = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["build_frames"] = buildFrames;
    state.counters["lowest_position"] = lowest;
    state.counters["frame_p50_ms"] = p50;
    state.counters["frame_p99_ms"] = p99;
    state.counters["frame_cpu_p50_ms"] = cpuFrames[cpuFrames.size() / 2];
    state.counters["frame_cpu_p99_ms"] = cpuFrames[std::min(cpuFrames.size() - 1, cpuFrames.size() * 99 / 100)];
    state.counters["full_screen_copy_ms"] = copyMs;
    state.counters["p50_over_copy"] = p50 / copyMs;
    state.counters["p99_over_copy"] = p99 / copyMs;
    Platform::Screen::Reset();
}
BENCHMARK(BM_HomeAllFeedFling)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
