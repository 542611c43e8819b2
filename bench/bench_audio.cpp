// Audio: the speed drawer and the way from a downloaded file to the first sound.
// - The speed drawer on a 1080 x 1920 headless screen while its ruler is dragged to and fro
//   (every frame recolours and resizes the bars): frame time p50 / p99 as a ratio to one bare
//   full-screen 1:1 SDL_RenderCopy in the same run, and how many frames were drawn only in the
//   part that changed.
// - A 10 MB WAV file from a loopback server: from the end of its download (the body in memory)
//   through the probe to the first audio the source writes (mpv's pcm output, untimed), in ms.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include "bench/FrameTiming.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devserver/ToneWav.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/di/Container.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/media/audio/MpvAudioEngine.h"
#include "platform/media/audio/MpvAudioSource.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/window/FramePresenter.h"
#include "src/media/audio/AudioPlaybackSpeedBottomDrawerScreen.h"
#include "src/media/audio/AudioPlaybackSpeedScroller.h"
#include "src/media/audio/AudioPlaybackSpeedTemplates.h"
#include "src/media/audio/AudioPlayer.h"
#include "src/screens/UILayers.h"

namespace {

using namespace Orvane;
using BenchFrames::Clock;
using BenchFrames::Ms;

// Used for the screen, the renderer and the reference copy alike, so the reported ratios compare
// work on the same number of pixels.
constexpr int W = 1080;
constexpr int H = 1920;

// Sets the global screen size for one scope. It is declared first in the benchmark, so its
// destructor runs last, after the scene, renderer and presenter are gone.
struct ScreenSize {
    ScreenSize() { Platform::Screen::SetSize(W, H); }
    ~ScreenSize() { Platform::Screen::Reset(); }
};

void BM_SpeedDrawerDrag(benchmark::State& state)
{
    ScreenSize size;
    Platform::Loop loop(Platform::ClockMode::Manual);
    // Loop time moves by 8.33 ms a frame however long the frame really takes; the measured times
    // come from Clock instead.
    loop.SetManualFrameStep(1000.0 / 120.0);
    Platform::Container container{&loop};
    container.Build();
    Platform::Scene scene{loop};
    Platform::EventSystem events{loop};
    Platform::TestInputDriver input{loop, events};
    Platform::Node& canvas = scene.CreateNode("Canvas");
    UILayers::AddCanvas(canvas);
    canvas.AddComponent<Platform::GraphicRaycaster>();
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // Must come before the Instantiate call below, which finds the drawer by its template name.
    Media::AudioPlaybackSpeedTemplates::Register(templates);
    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(loop, *renderer, options);
    auto& drawer = *templates.Instantiate<Media::AudioPlaybackSpeedBottomDrawerScreen>(
        "Screens/" + std::string(Media::AudioPlaybackSpeedBottomDrawerScreen::ScreenType), &canvas, true, &container);
    // These frames run before the timing handlers and the partial-frame baseline exist, so the
    // drawer's opening is not counted.
    loop.RunFrames(5);
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H);
    const std::uint64_t partialBefore = presenter.PartialFrames();

    // Each frame timed from its input to its end.
    std::vector<double> frames;
    // Written by the Input handler and read by the EndOfFrame handler. Both capture locals by
    // reference, so the subscriptions are declared after those locals and end before them.
    Clock::time_point start;
    const Platform::Subscription begins =
        loop.AddPhaseHandler(Platform::FramePhase::Input, [&] { start = Clock::now(); });
    const Platform::Subscription ends =
        loop.AddPhaseHandler(Platform::FramePhase::EndOfFrame, [&] { frames.push_back(Ms(Clock::now() - start)); });
    const Platform::Rect ruler = drawer.Scroller()->GetNode().Transform().GetWorldRect();
    const float y = ruler.y + ruler.height / 2;
    bool left = true;
    // One iteration is one whole drag, which spans many frames. Drags alternate between 80% and
    // 20% of the ruler's width: with x = 0 and a width of 1000, from 800 to 200, then from 200 to
    // 800, so they do not add up in one direction.
    for (auto _ : state) {
        const Platform::Vector2 from{ruler.x + ruler.width * (left ? 0.8f : 0.2f), y};
        const Platform::Vector2 to{ruler.x + ruler.width * (left ? 0.2f : 0.8f), y};
        input.Drag(from, to, 30);
        left = !left;
    }
    // The speed is set through a static call, not on an object of this benchmark, so it is put
    // back to normal before leaving.
    Media::AudioPlayer::SetSpeed(1.0f);
    std::sort(frames.begin(), frames.end());
    // Has to precede the percentiles: with no samples, size() - 1 would wrap around and the
    // indexing would be out of bounds.
    if (frames.empty()) {
        state.SkipWithError("no frames");
        return;
    }
    const double p50 = frames[frames.size() / 2];
    // With 1200 sorted frames this reads index 1188, and p50 reads index 600.
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["partial_frames"] = static_cast<double>(presenter.PartialFrames() - partialBefore);
    state.counters["frame_p50_ms"] = p50;
    state.counters["frame_p99_ms"] = p99;
    state.counters["full_screen_copy_ms"] = copyMs;
    state.counters["p50_over_copy"] = p50 / copyMs;
    state.counters["p99_over_copy"] = p99 / copyMs;
}
BENCHMARK(BM_SpeedDrawerDrag)->Unit(benchmark::kMillisecond)->Iterations(40);

// Both measures start when the download is seen complete: one ends when the clip is ready, the
// other when the output file has grown, so the second includes the first.
void BM_DownloadEndToFirstAudio(benchmark::State& state)
{
    // 655 s of the 8 kHz 16-bit tone: 10.48 MB.
    const std::string wav = Quillora::DevServer::ToneWav(655, 440);
    httplib::Server server;
    server.Get("/tone.wav",
               [&wav](const httplib::Request&, httplib::Response& res) { res.set_content(wav, "audio/wav"); });
    // Binding before the thread starts makes the port known in time for the URL.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/tone.wav";

    Platform::Loop loop(Platform::ClockMode::Manual);
    Platform::HttpClient http(loop);
    Platform::Testing::TempFolder folder;
    const std::filesystem::path output = folder.Path() / "out.wav";
    Platform::MpvAudioEngine engine(http);
    std::vector<double> toClip;
    std::vector<double> toSound;
    for (auto _ : state) {
        // The player's source exists before any download, as in the app.
        std::filesystem::remove(output);
        // The previous iteration's output was removed above; left in place, its size would end the
        // wait for sound at once.
        Platform::MpvAudioSource source({{"ao", "pcm"}, {"ao-pcm-file", output.string()}});
        auto request = engine.GetAudioClip(url, Platform::AudioType::Unknown);
        request->Send();
        // Failures leave the loop with break, not return, because the server thread must still be
        // joined: destroying a joinable std::thread ends the program.
        if (!loop.RunUntil([&] { return request->DownloadProgress() >= 1.0f; }, 30000)) {
            state.SkipWithError("the download did not end");
            break;
        }
        const auto downloaded = Clock::now();
        loop.RunUntil([&] { return request->IsDone(); }, 30000);
        // Also covers a wait that ran out, since the result of RunUntil is not looked at.
        if (!request->Clip()) {
            state.SkipWithError(request->Error().c_str());
            break;
        }
        toClip.push_back(Ms(Clock::now() - downloaded));
        source.SetClip(request->Clip());
        source.Play();
        std::error_code error;
        // On failure, as while the file does not exist yet, file_size returns the largest value,
        // which would pass the size test; the error check, evaluated after the call, rejects it.
        loop.RunUntil([&] { return std::filesystem::file_size(output, error) > 4096 && !error; }, 30000);
        toSound.push_back(Ms(Clock::now() - downloaded));
    }
    // Makes listen_after_bind return, without which the join would block forever.
    server.stop();
    serving.join();
    // One check serves both lists: each entry in toSound follows one in toClip.
    if (toSound.empty())
        return;
    std::sort(toClip.begin(), toClip.end());
    std::sort(toSound.begin(), toSound.end());
    state.counters["file_mb"] = static_cast<double>(wav.size()) / 1e6;
    // For ten samples this is index 5, the sixth smallest.
    state.counters["download_end_to_clip_p50_ms"] = toClip[toClip.size() / 2];
    state.counters["download_end_to_first_audio_p50_ms"] = toSound[toSound.size() / 2];
    state.counters["download_end_to_first_audio_max_ms"] = toSound.back();
}
BENCHMARK(BM_DownloadEndToFirstAudio)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

// Stands outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
