// The audio player screen of the app built through its phase tables against the development back
// end on loopback, libmpv on its null output, on a 1080 x 1920 headless screen:
// - From the tap on an audio episode (the call the episode card makes) to its first audio out,
//   with the episode's file made 10 MB long: as a ratio to a bare download of the same file by
//   the HTTP client in the same run. "First audio out" is the first frame in which the player,
//   holding the screen's clip and playing, reports a position past the one it started at: mpv
//   moves its position only once its audio output takes samples.
//   Beside it: when the file's first bytes and its end arrived, when the clip was playing, the
//   time from the file's end to the first audio, how many frames ran meanwhile and the longest
//   of them; once with the frames drawn, as in use, and once undrawn, which leaves the app's own
//   way to the sound.
// - Frames while the episode plays (the slider and both time texts follow the player every
//   frame), at 120 a second in real time, drawn by the software renderer: p50 / p99 as a ratio to
//   one bare full-screen 1:1 SDL_RenderCopy in the same run, and how many frames were drawn.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include "bench/FrameTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/media/MpvCore.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/backend/identity/AuthService.h"
#include "src/media/audio/AudioPlaybackSlider.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/media/audio/AudioPlayerScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "tests/e2e/AppStart_testsupport.h"

namespace {

using namespace Orvane;
using BenchFrames::Clock;
using BenchFrames::Ms;

constexpr int W = 1080;
constexpr int H = 1920;
// The catalogue's first audio title.
constexpr int AudioToon = 27;
// 655 s of the 8 kHz 16-bit tone: 10.48 MB.
constexpr int FileSeconds = 655;

// The app started once for both benchmarks, its first audio episode's file made 10 MB long.
struct PlayerRig {
    PlayerRig()
    {
        Platform::MpvCore::SetAudioOutput("null");
        Platform::Screen::SetSize(W, H);
        port = server.Start();
        app.emplace(E2e::AppStart::Environment(data.Path(), server.BaseUrl(), server.CommunityBaseUrl()));
        app->loop.SetManualFrameStep(1000.0 / 120.0);
        if (!app->FinishStart(60000) || !app->Managers() || !app->Auth().Token()) {
            error = "the app did not start";
            return;
        }
        httplib::Client backEnd("127.0.0.1", port);
        const httplib::Headers auth{{"Authorization", "Bearer " + *app->Auth().Token()}};
        auto episodes = backEnd.Get("/api/v2/toons/" + std::to_string(AudioToon) + "/episodes", auth);
        if (!episodes || episodes->status != 200) {
            error = "no episode list";
            return;
        }
        episodeId = nlohmann::json::parse(episodes->body)["data"][0]["id"].get<int>();
        auto set = backEnd.Put("/_control/audio-seconds/" + std::to_string(episodeId),
                               R"({"seconds": )" + std::to_string(FileSeconds) + "}", "application/json");
        if (!set || set->status != 200) {
            error = "the file length was not taken";
            return;
        }
        fileUrl = server.BaseUrl() + "/content/audio/" + std::to_string(episodeId) + "_en.wav";
        renderer = Platform::SdlRenderer::Software(W, H);
        Draw(true);
    }
    // Whether the frames are drawn: without it, what the app itself does on the way to the sound.
    void Draw(bool drawn)
    {
        if (!drawn) {
            presenter.reset();
        } else if (!presenter) {
            Platform::FramePresenter::Options options;
            options.followScreen = true;
            presenter.emplace(app->loop, *renderer, options);
        }
    }
    ~PlayerRig()
    {
        presenter.reset();
        renderer.reset();
        app.reset();
        Platform::Screen::Reset();
    }
    PlayerRig(const PlayerRig&) = delete;
    PlayerRig& operator=(const PlayerRig&) = delete;

    ScreenManager& Screens() { return app->Managers()->Resolve<ScreenManager>(); }
    Media::AudioPlayer& Player() { return app->Managers()->Resolve<Media::AudioPlayer>(); }
    Media::AudioPlayerScreen* Screen() { return Screens().FindScreen<Media::AudioPlayerScreen>(); }
    // The screen's clip is in the player and plays.
    bool Playing()
    {
        Media::AudioPlayerScreen* screen = Screen();
        return screen != nullptr && screen->EpisodeId() == episodeId && Player().HasClip() && Player().IsPlaying();
    }
    void Tap()
    {
        Protocol::ToonResourceExtensions::OpenScreenByContentType(
            AudioToon, episodeId, Protocol::ToonTypeSingle::Audio, Screens(),
            app->Managers()->Resolve<Reader::ReadPageScreenManager>(), false);
    }
    bool Close()
    {
        if (Media::AudioPlayerScreen* screen = Screen())
            screen->CloseScreen(false);
        return app->WaitUntil([&] { return Screen() == nullptr && !Player().HasClip(); }, 30000);
    }

    Quillora::DevServer::DevServer server{Quillora::DevServer::DevServerOptions{0, ":memory:", 1, 0}};
    int port = 0;
    Platform::Testing::TempFolder data;
    std::optional<E2e::AppStart> app;
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::optional<Platform::FramePresenter> presenter;
    int episodeId = 0;
    std::string fileUrl;
    std::string error;
};

std::unique_ptr<PlayerRig> g_rig;

PlayerRig* Rig(benchmark::State& state)
{
    if (!g_rig)
        g_rig = std::make_unique<PlayerRig>();
    if (!g_rig->error.empty()) {
        state.SkipWithError(g_rig->error.c_str());
        return nullptr;
    }
    return g_rig.get();
}

void BM_TapToFirstAudio(benchmark::State& state)
{
    PlayerRig* rig = Rig(state);
    if (rig == nullptr)
        return;
    rig->Draw(state.range(0) != 0);
    Platform::HttpClient& http = rig->app->Get<Platform::HttpClient>();
    std::vector<double> downloads;
    std::vector<double> toFirstBytes;
    std::vector<double> toDownloaded;
    std::vector<double> toClip;
    std::vector<double> toSound;
    std::vector<double> downloadedToSound;
    std::vector<double> openingFrames;
    double longestFrame = 0.0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The bare download first, on the same loop and client the app uses.
        Platform::HttpRequest request;
        request.url = rig->fileUrl;
        const auto downloadStart = Clock::now();
        auto response = http.Send(std::move(request));
        if (!rig->app->WaitUntil([&] { return response.IsCompleted(); }, 30000) ||
            !response.IsCompletedSuccessfully() || !response.GetResult().IsSuccessStatus()) {
            state.SkipWithError("the bare download failed");
            break;
        }
        downloads.push_back(Ms(Clock::now() - downloadStart));
        bytes = response.GetResult().body.size();

        // The frames drawn meanwhile: the file's transfer moves between them.
        std::vector<double> frames;
        Clock::time_point frameStart;
        Platform::Subscription begins =
            rig->app->loop.AddPhaseHandler(Platform::FramePhase::Input, [&] { frameStart = Clock::now(); });
        Platform::Subscription ends = rig->app->loop.AddPhaseHandler(
            Platform::FramePhase::EndOfFrame, [&] { frames.push_back(Ms(Clock::now() - frameStart)); });
        const auto tap = Clock::now();
        rig->Tap();
        std::optional<float> started;
        std::optional<double> clipMs;
        // Where the time goes: the first bytes of the file (the download indicator moves) and
        // the whole file in (the indicator full).
        std::optional<double> firstBytesMs;
        std::optional<double> downloadedMs;
        const bool sounded = rig->app->WaitUntil(
            [&] {
                if (Media::AudioPlayerScreen* screen = rig->Screen(); screen != nullptr && !downloadedMs) {
                    const float fill = screen->GetParts().loadingIndicatorMask->FillAmount();
                    // Before its answer the indicator stands at 0 (it was emptied for the new episode).
                    if (!firstBytesMs && fill > 0.0f)
                        firstBytesMs = Ms(Clock::now() - tap);
                    if (fill >= 1.0f)
                        downloadedMs = Ms(Clock::now() - tap);
                }
                if (!rig->Playing())
                    return false;
                if (!clipMs)
                    clipMs = Ms(Clock::now() - tap);
                const float position = rig->Player().PlaybackPosition();
                if (!started)
                    started = position;
                return position > *started;
            },
            30000);
        if (!sounded) {
            state.SkipWithError("no audio came out");
            break;
        }
        toSound.push_back(Ms(Clock::now() - tap));
        toClip.push_back(*clipMs);
        begins.Reset();
        ends.Reset();
        openingFrames.push_back(static_cast<double>(frames.size()));
        longestFrame = std::max(longestFrame, frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()));
        toFirstBytes.push_back(firstBytesMs.value_or(0.0));
        toDownloaded.push_back(downloadedMs.value_or(0.0));
        downloadedToSound.push_back(toSound.back() - toDownloaded.back());
        if (!rig->Close()) {
            state.SkipWithError("the screen did not close");
            break;
        }
    }
    if (toSound.empty())
        return;
    std::sort(downloads.begin(), downloads.end());
    std::sort(toFirstBytes.begin(), toFirstBytes.end());
    std::sort(toDownloaded.begin(), toDownloaded.end());
    std::sort(toClip.begin(), toClip.end());
    std::sort(toSound.begin(), toSound.end());
    std::sort(downloadedToSound.begin(), downloadedToSound.end());
    const double download = BenchFrames::Percentile(downloads, 50);
    const double sound = BenchFrames::Percentile(toSound, 50);
    state.counters["file_mb"] = static_cast<double>(bytes) / 1e6;
    state.counters["bare_download_p50_ms"] = download;
    state.counters["tap_to_first_bytes_p50_ms"] = BenchFrames::Percentile(toFirstBytes, 50);
    state.counters["tap_to_downloaded_p50_ms"] = BenchFrames::Percentile(toDownloaded, 50);
    state.counters["tap_to_playing_p50_ms"] = BenchFrames::Percentile(toClip, 50);
    state.counters["tap_to_first_audio_p50_ms"] = sound;
    state.counters["tap_to_first_audio_max_ms"] = toSound.back();
    state.counters["first_audio_over_download"] = sound / download;
    // The player's own share: from the whole file in to the first audio out.
    state.counters["downloaded_to_first_audio_p50_ms"] = BenchFrames::Percentile(downloadedToSound, 50);
    std::sort(openingFrames.begin(), openingFrames.end());
    state.counters["frames_to_first_audio_p50"] = BenchFrames::Percentile(openingFrames, 50);
    state.counters["longest_frame_to_first_audio_ms"] = longestFrame;
}
// The back end makes the file's tone anew for every request, so single downloads vary by tens of
// milliseconds: twenty pairs keep the medians steady.
BENCHMARK(BM_TapToFirstAudio)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FramePlaying(benchmark::State& state)
{
    PlayerRig* rig = Rig(state);
    if (rig == nullptr)
        return;
    rig->Draw(true);
    rig->Tap();
    if (!rig->app->WaitUntil([&] { return rig->Playing(); }, 30000)) {
        state.SkipWithError("the episode did not play");
        return;
    }
    // Past the show animation and the first answers' layout.
    rig->app->WaitUntil([] { return false; }, 1000);
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H);
    const Media::AudioPlayerScreen::Parts& parts = rig->Screen()->GetParts();
    const float sliderBefore = parts.playbackSlider->Slider()->Value();
    const std::string elapsedBefore = parts.elapsedTimeText->GetText();
    const std::uint64_t partialBefore = rig->presenter->PartialFrames();

    const std::uint64_t drawnBefore = rig->presenter->DrawnFrames();

    // Frames at the app's pace in real time, so the player's position moves as far between
    // them as in use and the slider and the times redraw as often.
    constexpr auto FrameStep = std::chrono::microseconds(1000000 / 120);
    BenchFrames::FrameSamples samples;
    samples.wall.reserve(static_cast<std::size_t>(state.max_iterations));
    samples.cpu.reserve(static_cast<std::size_t>(state.max_iterations));
    auto next = Clock::now();
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_until(next);
        next += FrameStep;
        state.ResumeTiming();
        samples.Run(rig->app->loop);
    }
    samples.Report(state, copyMs);
    state.counters["drawn_frames"] = static_cast<double>(rig->presenter->DrawnFrames() - drawnBefore);
    // The slider and the times followed the playback: the frames did the screen's work.
    state.counters["slider_moved"] = parts.playbackSlider->Slider()->Value() > sliderBefore ? 1.0 : 0.0;
    state.counters["elapsed_changed"] = parts.elapsedTimeText->GetText() != elapsedBefore ? 1.0 : 0.0;
    state.counters["partial_frames"] = static_cast<double>(rig->presenter->PartialFrames() - partialBefore);
    rig->Close();
}
BENCHMARK(BM_FramePlaying)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_rig.reset();
    return 0;
}
