// The catalogue's grid of all four content types (32 titles, covers from the development back
// end) on a 1080 x 1920 headless screen, flung by injected drags while its second page arrives
// and parses on a worker: frame time p50 / p99 as a ratio to one bare full-screen 1:1
// SDL_RenderCopy in the same run, and the longest frame while a page parses.
#include <benchmark/benchmark.h>

#include "bench/BenchRig.h"
#include "bench/FrameTiming.h"

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/ScrollRect.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MainScreenTemplates.h"
#include "src/discovery/toons/ToonsTab.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/cards/ToonCardTemplates.h"

namespace {

using namespace Orvane;

constexpr int W = 1080;
constexpr int H = 1920;
constexpr int Titles = 32;
constexpr int PerPage = 20;

// The content client: the first page of titles at once, the second held until released.
class LocalCatalogue final : public BenchRig::AnsweringClient {
public:
    explicit LocalCatalogue(std::string imagesRoot) : _imagesRoot(std::move(imagesRoot)) { }
    Platform::Task<Protocol::NetworkResponse> SendRequest(Network::HttpMethod, std::string url,
                                                          Protocol::RequestHeaders, bool, Platform::CancellationToken,
                                                          std::optional<std::string>,
                                                          std::optional<std::string>) override
    {
        const std::size_t at = url.find("page=");
        const int page = at == std::string::npos ? 1 : std::stoi(url.substr(at + 5));
        if (page == 1 || url.rfind("/v2/toons/toons", 0) != 0)
            return Platform::Task<Protocol::NetworkResponse>::FromResult({200, Answer(page)});
        _held.emplace_back();
        _heldPages.push_back(page);
        return _held.back().GetTask();
    }
    bool HasHeld() const { return !_held.empty(); }
    void Release()
    {
        for (std::size_t i = 0; i < _held.size(); ++i)
            _held[i].TrySetResult({200, Answer(_heldPages[i])});
        _held.clear();
        _heldPages.clear();
    }

private:
    std::string Answer(const std::string& url) const override
    {
        const std::size_t at = url.find("page=");
        return Answer(at == std::string::npos ? 1 : std::stoi(url.substr(at + 5)));
    }
    std::string Answer(int page) const
    {
        static const char* const types[] = {"comic", "novel", "show", "audio"};
        const int first = (page - 1) * PerPage;
        const int last = std::min(Titles, first + PerPage);
        std::string data;
        for (int i = first; i < last; ++i) {
            const int id = i + 1;
            data +=
                std::string(i > first ? "," : "") + R"({"id": )" + std::to_string(id) + R"(, "type": ")" +
                types[i % 4] + R"(", "title": "Title )" + std::to_string(id) +
                R"(", "episodes_count": 12, "views_count": 1000, "tags": [{"id": 1, "name": "Drama", "type": "genre", "color": "#FF8800"}], "media": )" +
                BenchRig::VerticalCoverMedia(_imagesRoot, id) + "}";
        }
        const std::string from = last > first ? std::to_string(first + 1) : "null";
        const std::string to = last > first ? std::to_string(last) : "null";
        return R"({"data": [)" + data + R"(], "meta": {"current_page": )" + std::to_string(page) +
               R"(, "last_page": 2, "from": )" + from + R"(, "to": )" + to + R"(, "per_page": 20, "total": )" +
               std::to_string(Titles) + "}}";
    }

    std::string _imagesRoot;
    std::vector<Platform::TaskCompletionSource<Protocol::NetworkResponse>> _held;
    std::vector<int> _heldPages;
};

void BM_CatalogueGridFlingWhilePageTwoArrives(benchmark::State& state)
{
    Quillora::DevServer::DevServer server(Quillora::DevServer::DevServerOptions{0, ":memory:", 1});
    const int port = server.Start();
    LocalCatalogue client("http://127.0.0.1:" + std::to_string(port));
    BenchRig::MainScreenRig rig(W, H);
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    Discovery::MainScreenTemplates::Register(templates);
    Series::ToonCardTemplates::Register(templates);
    Series::CardTemplates::Register(templates);
    Platform::Loop& loop = rig.loop;
    Discovery::MainScreen* screen = &rig.Open(client);
    Platform::Node& main = *rig.main;
    // The tab bar picks its first tab when it starts.
    loop.RunFrames(2);
    // Outside a screen stack nothing focuses the screen: the catalogue loads when it is focused.
    screen->OnScreenFocusEnter();
    screen->SelectTab(Discovery::MainScreen::Tab::Toons, false);
    loop.RunFrames(2);
    auto& tab = *dynamic_cast<Discovery::ToonsTab*>(screen->ToonsTab());
    tab.SetSelectedTab(Discovery::ToonsTab::Tab::Grid);
    loop.RunFrames(60);
    auto* scroller = main.Find("ToonsTab/Views/Grid")->GetComponentInChildren<Platform::RecyclingScroller>();
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H);

    BenchFrames::FrameSamples frames;
    double longestWhileParsing = 0;
    double longestCpuWhileParsing = 0;
    int pagesReleased = 0;
    float endPosition = 0;
    for (auto _ : state) {
        // A fresh list from page 1, every type, its covers on screen.
        tab.SetFilters({}, Protocol::ToonTypeFlags::All);
        const bool loaded = loop.RunUntil(
            [&] {
                auto* controller = tab.Controller();
                return controller && controller->MultipageRequest() &&
                       controller->MultipageRequest()->Total() == Titles && !BenchRig::AnyImageLoading(main);
            },
            60000);
        if (!loaded) {
            state.SkipWithError("the grid did not load");
            return;
        }
        int arrived = 0;
        Platform::Subscription updated =
            tab.Controller()->MultipageRequest()->OnDataUpdated().Subscribe([&](int, const auto&) { ++arrived; });
        // Pointer positions count from the bottom: moving up shows the titles further down.
        bool released = false;
        for (int f = 0; f < 120; ++f) {
            if (f % 30 == 0)
                rig.input.Fling({W / 2.0f, H * 0.15f}, {W / 2.0f, H * 0.7f}, 3);
            if (!released && client.HasHeld()) {
                client.Release();
                released = true;
                ++pagesReleased;
            }
            // The page is parsing from its release until its titles are in.
            const bool parsing = released && arrived < Titles - PerPage;
            const double ms = frames.Run(loop);
            if (parsing) {
                longestWhileParsing = std::max(longestWhileParsing, ms);
                longestCpuWhileParsing = std::max(longestCpuWhileParsing, frames.cpu.back());
            }
        }
        endPosition = scroller->NormalizedScrollPosition();
        scroller->GetScrollRect().SetVerticalNormalizedPosition(1);
    }
    frames.Report(state, copyMs);
    state.counters["longest_frame_while_parsing_ms"] = longestWhileParsing;
    state.counters["longest_frame_cpu_while_parsing_ms"] = longestCpuWhileParsing;
    state.counters["second_pages_during_fling"] = pagesReleased;
    state.counters["end_position"] = endPosition;
}
BENCHMARK(BM_CatalogueGridFlingWhilePageTwoArrives)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
