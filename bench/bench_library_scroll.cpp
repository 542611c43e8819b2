// The library's recently viewed list of 32 titles (library cards with covers from the
// development back end) on a 1080 x 1920 headless screen, flung by injected drags: frame time
// p50 / p99 (wall and the main thread's processor time) as a ratio to one bare full-screen 1:1
// SDL_RenderCopy in the same run.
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
#include "platform/ui/RecyclingScroller.h"
#include "platform/window/FramePresenter.h"
#include "src/backend/client/IGameClient.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MainScreenTemplates.h"
#include "src/discovery/MyLibraryCategoryTab.h"
#include "src/discovery/MyLibraryTab.h"
#include "src/series/SeriesFixture_testsupport.h"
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
constexpr int Titles = 32;

// The content client: every library page answered at once, covers on the development back end.
class LocalLibrary final : public Protocol::IGameClient {
public:
    explicit LocalLibrary(std::string imagesRoot) : _imagesRoot(std::move(imagesRoot)) { }
    Platform::Event<>& OnReloadFailedRequests() override { return _reload; }
    Platform::Task<Protocol::NetworkResponse> SendRequest(Network::HttpMethod, std::string url,
                                                          Protocol::RequestHeaders, bool, Platform::CancellationToken,
                                                          std::optional<std::string>,
                                                          std::optional<std::string>) override
    {
        return Platform::Task<Protocol::NetworkResponse>::FromResult({200, Answer(url)});
    }

protected:
    Utils::GenericListeners& GlobalRequestListeners() override { return _listeners; }
    Utils::GenericListeners& GlobalResponseListeners() override { return _listeners; }

private:
    std::string Cover(int id) const
    {
        const std::string name = _imagesRoot + "/content/images/toon" + std::to_string(id) + "-cover_vertical_";
        return R"([{"uuid": "c)" + std::to_string(id) + R"(", "collection": "cover_vertical", "urls": {"226w": ")" +
               name + R"(226_339.webp", "452w": ")" + name + R"(452_678.webp"}}])";
    }
    std::string Answer(const std::string& url) const
    {
        const bool viewed = url.find("filter[viewed]=1") != std::string::npos;
        const int total = viewed ? Titles : 0;
        const std::size_t at = url.find("page=");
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
                    Cover(id) + "}";
        }
        const std::string from = last > first ? std::to_string(first + 1) : "null";
        const std::string to = last > first ? std::to_string(last) : "null";
        return R"({"data": [)" + data + R"(], "meta": {"current_page": )" + std::to_string(page) +
               R"(, "last_page": 2, "from": )" + from + R"(, "to": )" + to + R"(, "per_page": 20, "total": )" +
               std::to_string(total) + "}}";
    }

    std::string _imagesRoot;
    Platform::Event<> _reload;
    Utils::GenericListeners _listeners;
};

bool CoversShown(Platform::Node& root)
{
    for (auto* image : root.GetComponentsInChildren<UI::LoadableImage>())
        if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
            return false;
    return true;
}

void BM_LibraryRecentlyViewedFling(benchmark::State& state)
{
    Quillora::DevServer::DevServer server(Quillora::DevServer::DevServerOptions{0, ":memory:", 1});
    const int port = server.Start();
    Platform::Screen::SetSize(W, H);
    Platform::Loop loop(Platform::ClockMode::Manual);
    loop.SetManualFrameStep(1000.0 / 120.0);
    Platform::HttpClient http(loop);
    UI::ContentLoaderPool loaders(&http);
    LocalLibrary client("http://127.0.0.1:" + std::to_string(port));
    Series::Testing::KeyTexts texts;
    Series::Testing::ManualClock clock;
    Platform::Container container;
    container.Bind<Protocol::IGameClient>().FromInstance(client);
    container.Bind<Localization::ILocalizationManager>().FromInstance(texts);
    container.Bind<ITimeManager>().FromInstance(clock);
    container.Bind<UI::ContentLoaderPool>().FromInstance(loaders);
    container.Build();
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    Discovery::MainScreenTemplates::Register(templates);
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

    auto* library = main.GetComponent<Discovery::MainScreen>()->GetMyLibraryTab();
    auto& list = *library->List(Discovery::MyLibraryTab::Tab::RecentlyViewed);
    auto* scroller = list.GetNode().GetComponentInChildren<Platform::RecyclingScroller>();
    if (!loop.RunUntil(
            [&] {
                auto* controller = list.Controller();
                return controller && controller->MultipageRequest() &&
                       controller->MultipageRequest()->Total() == Titles && CoversShown(main);
            },
            60000)) {
        state.SkipWithError("the list did not load");
        return;
    }
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H);

    std::vector<double> frames;
    std::vector<double> cpuFrames;
    bool down = true;
    for (auto _ : state) {
        // Pointer positions count from the bottom: moving up shows the titles further down.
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
        const float position = scroller->NormalizedScrollPosition();
        if (position > 0.95f)
            down = false;
        else if (position < 0.05f)
            down = true;
    }
    std::sort(frames.begin(), frames.end());
    std::sort(cpuFrames.begin(), cpuFrames.end());
    const double p50 = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["frame_p50_ms"] = p50;
    state.counters["frame_p99_ms"] = p99;
    state.counters["frame_cpu_p50_ms"] = cpuFrames[cpuFrames.size() / 2];
    state.counters["frame_cpu_p99_ms"] = cpuFrames[std::min(cpuFrames.size() - 1, cpuFrames.size() * 99 / 100)];
    state.counters["full_screen_copy_ms"] = copyMs;
    state.counters["p50_over_copy"] = p50 / copyMs;
    state.counters["p99_over_copy"] = p99 / copyMs;
    Platform::Screen::Reset();
}
BENCHMARK(BM_LibraryRecentlyViewedFling)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
