// The reader scrolling three loaded comic episodes (12 slices of 800 x 1200 each, pictures
// from the development back end) on a 1080 x 1920 headless screen, flung by injected drags:
// frame time p50 / p99 (wall and the main thread's processor time) as a ratio to one bare
// full-screen 1:1 SDL_RenderCopy in the same run (an opaque copy, as slices are drawn, and a
// blended one), the main thread's longest frame while slices are decoding, and the decoded slice
// memory against the picture budget.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BenchRig.h"
#include "bench/FrameTiming.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SdlRenderer.h"
#include "platform/window/FramePresenter.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/reader/ReadPageViewModelProviderController.h"
#include "src/reader/cells/ReadPageSlice.h"
#include "src/reader/screen/ReaderScreenRig_testsupport.h"

namespace {

using namespace Orvane;

constexpr int W = 1080;
constexpr int H = 1920;
constexpr int SlicesPerEpisode = 12;
const std::vector<int> Episodes{100, 101, 102};

// The content client: the title and its strips answered at once, slice addresses on the
// development back end.
class LocalContent final : public BenchRig::AnsweringClient {
public:
    explicit LocalContent(std::string imagesRoot) : _imagesRoot(std::move(imagesRoot)) { }

private:
    std::string Answer(const std::string& url) const override
    {
        for (const int episode : Episodes)
            if (url.find("/episodes/" + std::to_string(episode) + "/strip") != std::string::npos) {
                std::string media;
                for (int i = 0; i < SlicesPerEpisode; ++i)
                    media += std::string(i ? "," : "") + R"({"urls": {"800w": ")" + _imagesRoot + "/content/images/e" +
                             std::to_string(episode) + "s" + std::to_string(i) + R"(_800_1200.webp"}})";
                return R"({"data": {"version": 1, "media": [)" + media + "]}}";
            }
        std::string episodes;
        for (std::size_t i = 0; i < Episodes.size(); ++i)
            episodes += std::string(i ? "," : "") + R"({"id": )" + std::to_string(Episodes[i]) + R"(, "number": )" +
                        std::to_string(i + 1) + R"(, "title": "Episode", "locales": ["en"]})";
        return R"({"data": {"id": 7, "type": "comic", "title": "Bench", "story_group_id": "", "episodes": [)" +
               episodes + "]}}";
    }

    std::string _imagesRoot;
};

class NoEvents final : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>&) override
    {
    }
};

bool AnySliceLoading(Reader::ReadPageScreen& screen)
{
    for (auto* cell : screen.Scroller()->ActiveCellViews())
        if (auto* slice = dynamic_cast<Reader::ReadPageSlice*>(cell);
            slice && (slice->LoadingState() == Reader::ReadPageSlice::State::Loading ||
                      slice->LoadingState() == Reader::ReadPageSlice::State::NotLoaded))
            return true;
    return false;
}

void BM_ReaderScrollThreeComicEpisodes(benchmark::State& state)
{
    Quillora::DevServer::DevServer server(Quillora::DevServer::DevServerOptions{0, ":memory:", 1});
    const int port = server.Start();
    Platform::Loop loop(Platform::ClockMode::Manual);
    loop.SetManualFrameStep(1000.0 / 120.0);
    Platform::HttpClient http(loop);
    UI::ContentLoaderPool loaders(&http);
    LocalContent client("http://127.0.0.1:" + std::to_string(port));
    Localization::Testing::LocalizationHarness texts{
        std::string(R"({"timestamp": 1, "localizationDictionary": {"en": {"episode_num": "Episode ${num}"}}})")};
    auto localization = texts.MakeManager(Platform::SystemLanguage::English);
    Reader::Testing::FakeUserProfile user;
    Reader::Testing::MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage(user, storage);
    NoEvents events;
    Reader::Testing::ReaderRig rig(loop, client, *localization, accountStorage, user, user, events, loaders, nullptr, W,
                                   H);
    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(loop, *renderer, options);

    rig.autoUnlock.enabled.insert(7);
    rig.Manager().OpenOrUpdateAsync(7, Episodes[0], false);
    if (!loop.RunUntil([&] { return rig.Screen() && !rig.Blocked(); }, 60000)) {
        state.SkipWithError("the reader did not open");
        return;
    }
    for (std::size_t i = 1; i < Episodes.size(); ++i) {
        const std::size_t rows = rig.Screen()->ViewModelProviderController()->ViewModels().size();
        // As the reading position moves on to the last loaded episode.
        rig.Manager().GetToonResourceWrapper()->SetCurrentEpisode(Episodes[i - 1]);
        rig.Manager().OpenOrUpdateAsync(7, Episodes[i], true);
        if (!loop.RunUntil([&] { return rig.Screen()->ViewModelProviderController()->ViewModels().size() > rows; },
                           60000)) {
            state.SkipWithError("an episode was not appended");
            return;
        }
    }
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H, SDL_BLENDMODE_BLEND);
    const double opaqueCopyMs = BenchFrames::FullScreenCopyMs(W, H, SDL_BLENDMODE_NONE);

    BenchFrames::FrameSamples frames;
    double longestWhileDecoding = 0.0;
    int decodingFrames = 0;
    bool down = true;
    for (auto _ : state) {
        // A fling over two thirds of the screen, then the glide it leaves.
        // Pointer positions count from the bottom: moving up reads on.
        const Platform::Vector2 from{W / 2.0f, down ? H * 0.15f : H * 0.85f};
        const Platform::Vector2 to{W / 2.0f, down ? H * 0.8f : H * 0.2f};
        rig.input.Fling(from, to, 3);
        for (int f = 0; f < 90; ++f) {
            const bool decoding = AnySliceLoading(*rig.Screen());
            const double ms = frames.Run(loop);
            if (decoding) {
                longestWhileDecoding = std::max(longestWhileDecoding, ms);
                ++decodingFrames;
            }
        }
        const float position = rig.Screen()->Scroller()->NormalizedScrollPosition();
        if (position > 0.95f)
            down = false;
        else if (position < 0.05f)
            down = true;
    }
    frames.Report(state, copyMs, opaqueCopyMs);
    const auto& budget = loaders.Budget();
    state.counters["longest_frame_while_decoding_ms"] = longestWhileDecoding;
    state.counters["decoding_frames"] = static_cast<double>(decodingFrames);
    state.counters["decoded_peak_MB"] = static_cast<double>(budget.PeakBytes()) / (1024.0 * 1024.0);
    state.counters["budget_MB"] = static_cast<double>(budget.BudgetBytes()) / (1024.0 * 1024.0);
    state.counters["within_budget"] = budget.PeakBytes() <= budget.BudgetBytes() ? 1.0 : 0.0;
}
BENCHMARK(BM_ReaderScrollThreeComicEpisodes)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
