// A comic's all-episodes screen listing 20 episodes (covers from the development back end) on a
// 1080 x 1920 headless screen, flung by injected drags: frame time p50 / p99 as a ratio to one
// bare full-screen 1:1 SDL_RenderCopy in the same run (over every frame and over the frames in
// which the list moved), and the longest frame while covers are still arriving and decoding.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BenchRig.h"
#include "bench/FrameTiming.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/di/Container.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/window/FramePresenter.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/screens/UILayers.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/cards/CardTemplates.h"
#include "src/series/episodes/ComicEpisodesScreens.h"
#include "src/series/episodes/ComicEpisodesTemplates.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableImage.h"

namespace {

using namespace Orvane;

// The screen, the renderer and the bare copy all use this size, so the reported ratios compare
// equal areas of 1080 x 1920 pixels.
constexpr int W = 1080;
constexpr int H = 1920;
// Also sets the number of access entries and the row count awaited before timing. The answer below
// claims a single page of 50, so keep it at 50 or less.
constexpr int EpisodeCount = 20;

// The content client: 20 episodes of one comic, each with a horizontal cover on the development
// back end; everything else answered empty.
class LocalContent final : public BenchRig::AnsweringClient {
public:
    // Pass the root without a trailing slash, since the image paths are appended starting with
    // one.
    explicit LocalContent(std::string imagesRoot) : _imagesRoot(std::move(imagesRoot)) { }

private:
    std::string Answer(const std::string& url) const override
    {
        // Only the URL's text decides: any request with "/episodes" in it gets the full list,
        // whatever page it asks for, and the rest get an empty object.
        if (url.find("/episodes") == std::string::npos)
            return "{}";
        std::string data;
        for (int n = 1; n <= EpisodeCount; ++n) {
            // Episode 3 gets id 103, title "Episode 3" and covers ending in
            // "bench-episode3_539_303.webp" and "bench-episode3_1078_606.webp". Ids run from 101
            // to 120 and must match the access entries made in the benchmark.
            const std::string cover = _imagesRoot + "/content/images/bench-episode" + std::to_string(n);
            data += std::string(n > 1 ? "," : "") + R"({"id": )" + std::to_string(100 + n) + R"(, "number": )" +
                    std::to_string(n) + R"(, "title": "Episode )" + std::to_string(n) +
                    R"(", "locales": ["en"], "toon": {"id": 7, "type": "comic"}, "media": [{"collection": )"
                    R"("cover_horizontal", "urls": {"539w": ")" +
                    cover + R"(_539_303.webp", "1078w": ")" + cover + R"(_1078_606.webp"}}]})";
        }
        // Used for both "to" and "total"; together with "last_page" 1 it presents the list as
        // complete.
        const std::string n = std::to_string(EpisodeCount);
        return R"({"data": [)" + data + R"(], "links": {}, "meta": {"current_page": 1, "from": 1, "to": )" + n +
               R"(, "per_page": 50, "total": )" + n + R"(, "last_page": 1}})";
    }

    std::string _imagesRoot;
};

// Ties the global screen size to a scope, so it is reset on the early returns too. Declared ahead
// of the loop and scene in the benchmark, it outlives them.
struct ScreenSize {
    ScreenSize() { Platform::Screen::SetSize(W, H); }
    ~ScreenSize() { Platform::Screen::Reset(); }
};

// The services the screen takes, bound before the stack is built.
struct Services {
    explicit Services(const std::string& imagesRoot) : client(imagesRoot) { }
    // The order of these fields matters: `access` is built from the clock, `storage` from the
    // profile and memory, and `progress` from the client and profile, so each must follow what it
    // refers to.
    Series::Testing::ManualClock clock;
    Series::Testing::KeyTexts texts;
    Series::Testing::CardAccess access{clock};
    LocalContent client;
    Reader::Testing::FakeUserProfile profile;
    Reader::Testing::MemoryStorage memory;
    StorageSystem::AccountSpecificStorage storage{profile, memory};
    Reader::ReadingProgressEventDispatcher live{profile};
    Reader::ToonReadingProgressService progress{client, profile};
};

// One iteration is one fling followed by 90 frames. Server, screen and list are set up once before
// the timed loop, and the covers are deliberately not awaited, so early flings can meet pictures
// still loading.
void BM_AllEpisodesFlingTwentyEpisodes(benchmark::State& state)
{
    Quillora::DevServer::DevServer server(Quillora::DevServer::DevServerOptions{0, ":memory:", 1});
    // The port comes from Start and goes into the cover URLs, so nothing depends on a fixed
    // number.
    const int port = server.Start();
    ScreenSize size;
    Platform::Loop loop(Platform::ClockMode::Manual);
    loop.SetManualFrameStep(1000.0 / 120.0);
    Platform::HttpClient http(loop);
    UI::ContentLoaderPool loaders(&http);
    Services services("http://127.0.0.1:" + std::to_string(port));
    Platform::Container container{&loop};
    container.Bind<ITimeManager>().FromInstance(services.clock);
    container.Bind<Localization::ILocalizationManager>().FromInstance(services.texts);
    container.Bind<Commerce::IToonsAccessManager>().FromInstance(services.access);
    container.Bind<Protocol::IGameClient>().FromInstance(services.client);
    container.Bind<Reader::ReadingProgressEventDispatcher>().FromInstance(services.live);
    container.Bind<Reader::ToonReadingProgressService>().FromInstance(services.progress);
    container.Bind<StorageSystem::AccountSpecificStorage>().FromInstance(services.storage);
    container.Bind<UI::ContentLoaderPool>().FromInstance(loaders);
    container.Build();
    Platform::Scene scene{loop};
    Platform::EventSystem events{loop};
    Platform::TestInputDriver input{loop, events};
    Platform::Node& canvas = scene.CreateNode("Canvas");
    UILayers::AddCanvas(canvas);
    canvas.AddComponent<Platform::GraphicRaycaster>();
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    Series::CardTemplates::Register(templates);
    Series::ComicEpisodesTemplates::Register(templates);
    // Fills the record of title 7 for ids 101 to 120. It has to come before Setup, which is given
    // `records[7]`.
    for (int n = 1; n <= EpisodeCount; ++n)
        services.access.Entry(7, 100 + n, true);
    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(loop, *renderer, options);

    // The screen alone, as the stack would make it.
    auto& screen = *templates.Instantiate<Series::ComicEpisodesScreen>(
        "Screens/" + std::string(Series::ComicEpisodesScreen::ScreenType), &canvas, true, &container);
    screen.Setup(Series::Testing::SeriesFixture::Toon(7, "comic"), {}, services.access.records[7], nullptr);
    // The loop must run for the screen to fill its list. If the rows do not appear within the
    // limit the benchmark is skipped, as timing an empty list would give flattering figures.
    if (!loop.RunUntil([&] { return screen.Episodes().size() == EpisodeCount; }, 60000)) {
        state.SkipWithError("the list did not fill");
        return;
    }
    // Measured in the same process but outside the timed loop, so the ratios below reflect this
    // machine in its present state.
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H);

    BenchFrames::FrameSamples frames;
    // Frames in which the list moved: once a glide ends, nothing is drawn again.
    std::vector<double> movingFrames;
    double longestWhileDecoding = 0.0;
    int decodingFrames = 0;
    bool down = true;
    for (auto _ : state) {
        // A fling over two thirds of the screen, then the glide it leaves. Pointer positions
        // count from the bottom: moving up goes down the list.
        const Platform::Vector2 from{W / 2.0f, down ? H * 0.15f : H * 0.85f};
        // Going down, the pointer travels from y 288 to 1536; going up, from 1632 to 384. Both
        // strokes cover 1248 pixels, so the two directions are comparable.
        const Platform::Vector2 to{W / 2.0f, down ? H * 0.8f : H * 0.2f};
        input.Fling(from, to, 3);
        // At 120 frames a second, 90 frames give the list 0.75 seconds of app time.
        for (int f = 0; f < 90; ++f) {
            // Asked before the frame runs, so the frame that finishes the last picture still
            // counts as a decoding frame.
            const bool decoding = BenchRig::AnyImageLoading(screen.GetNode());
            const float before = screen.Scroller()->ScrollPosition();
            const double ms = frames.Run(loop);
            // An exact comparison is enough: a frame that leaves the list at rest leaves the
            // position unchanged.
            if (screen.Scroller()->ScrollPosition() != before)
                movingFrames.push_back(ms);
            if (decoding) {
                longestWhileDecoding = std::max(longestWhileDecoding, ms);
                ++decodingFrames;
            }
        }
        // Turns round close to either end, where another fling the same way would have little left
        // to scroll. Between 0.05 and 0.95 the direction stays as it was.
        const float position = screen.Scroller()->NormalizedScrollPosition();
        if (position > 0.95f)
            down = false;
        else if (position < 0.05f)
            down = true;
    }
    // Percentile expects sorted samples. It must also not be given an empty list, because its
    // `size() - 1` would wrap round; hence the check before it is called.
    std::sort(movingFrames.begin(), movingFrames.end());
    if (movingFrames.empty()) {
        state.SkipWithError("the drags did not move the list");
        return;
    }
    // With 200 moving frames this reads index 100, and the 99th percentile reads index 198.
    const double movingP50 = BenchFrames::Percentile(movingFrames, 50);
    const double movingP99 = BenchFrames::Percentile(movingFrames, 99);
    state.counters["moving_frames"] = static_cast<double>(movingFrames.size());
    state.counters["moving_p50_ms"] = movingP50;
    state.counters["moving_p99_ms"] = movingP99;
    // A value of 3 means that the median moving frame took as long as three bare copies.
    state.counters["moving_p50_over_copy"] = movingP50 / copyMs;
    state.counters["moving_p99_over_copy"] = movingP99 / copyMs;
    frames.Report(state, copyMs);
    // Stays 0 when no frame began with a picture loading, so read it together with
    // `decoding_frames`.
    state.counters["longest_frame_while_decoding_ms"] = longestWhileDecoding;
    state.counters["decoding_frames"] = static_cast<double>(decodingFrames);
}
// A fixed count gives 20 x 90 = 1800 sampled frames, and spares the repeated set-ups the library
// would otherwise make while searching for an iteration count.
BENCHMARK(BM_AllEpisodesFlingTwentyEpisodes)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
