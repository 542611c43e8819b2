// Video on the main thread and preview start-up, over the real libmpv backend and the build's
// video fixture:
// - the main thread's cost of one decoded frame reaching the screen (the copy into the texture,
//   its upload and a full-screen draw), against the bare full-screen copy of the same renderer;
// - a preview's start from its cached file on a pooled player to its first frame, against a bare
//   libmpv loop that loads the same file and waits for its first rendered frame.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <mpv/client.h>
#include <mpv/render.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BareMpvRender.h"
#include "FrameTiming.h"
#include "devserver/DevServer.h"
#include "platform/media/MpvCore.h"
#include "platform/media/MpvMediaPlayer.h"
#include "platform/media/MpvPreviewPlayer.h"
#include "platform/net/HttpClient.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/RawImage.h"
#include "platform/window/FramePresenter.h"

namespace {

using namespace Platform;

constexpr int W = 1080;
constexpr int H = 1920;
constexpr double Bound = 30000;
const std::string Clip = std::string(QUILLORA_VIDEO_FIXTURE_DIR) + "/preview/clip.mp4";

void BM_DecodedFrameToScreen(benchmark::State& state)
{
    MpvCore::SetAudioOutput("null");
    Screen::SetSize(W, H);
    Loop loop(ClockMode::Manual);
    Quillora::DevServer::DevServer server{{}};
    server.Start();
    httplib::Client client("127.0.0.1", server.Port());
    const auto toon = nlohmann::json::parse(client.Get("/api/v2/toons/toons/21?include=episodes")->body);
    const std::string url = server.BaseUrl() + "/content/video/" +
                            std::to_string(toon["data"]["episodes"][0]["id"].get<int>()) + "/master.m3u8";
    HttpClient http(loop);
    Scene scene(loop);
    Node& root = scene.CreateNode("Canvas");
    root.AddComponent<Canvas>();
    Node& node = root.CreateChild("Video");
    node.Transform().SetAnchorMin({0, 0});
    node.Transform().SetAnchorMax({1, 1});
    node.Transform().SetSizeDelta({0, 0});
    auto& picture = node.AddComponent<RawImage>();
    auto renderer = SdlRenderer::Software(W, H);
    FramePresenter::Options options;
    options.followScreen = true;
    FramePresenter presenter(loop, *renderer, options);
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H);

    MpvMediaPlayer player(&http);
    player.OpenMedia(url, true);
    if (!loop.RunUntil([&] { return player.DisplayTexture() != nullptr; }, Bound)) {
        state.SkipWithError("no picture");
        return;
    }
    double frameMs = 0;
    int frames = 0;
    for (auto _ : state) {
        std::uint64_t version = player.DisplayTexture()->ContentVersion();
        // Frames without a new picture draw nothing; only the frames that bring one count.
        while (frames < 120 && player.Info() && player.Control()->IsPlaying()) {
            const double before = BenchFrames::ThreadCpuMs();
            loop.RunFrame();
            const std::shared_ptr<Texture> texture = player.DisplayTexture();
            if (picture.GetTexture() != texture)
                picture.SetTexture(texture);
            if (texture->ContentVersion() != version) {
                version = texture->ContentVersion();
                // The picture is drawn the frame after it arrived, once the raw image knows it.
                loop.RunFrame();
                frameMs += BenchFrames::ThreadCpuMs() - before;
                ++frames;
            }
        }
    }
    state.counters["frames"] = frames;
    state.counters["frame_ms"] = frameMs / frames;
    state.counters["copy_ms"] = copyMs;
    state.counters["ratio"] = frameMs / frames / copyMs;
    server.Stop();
    Screen::Reset();
}
BENCHMARK(BM_DecodedFrameToScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PreviewStartToFirstFrame(benchmark::State& state)
{
    MpvCore::SetAudioOutput("null");
    Loop loop(ClockMode::Manual);
    MpvPreviewPlayer player; // pooled: made once, reused for every start
    player.SetPlayOnAwake(false);
    bool prepared = false;
    Subscription onPrepared = player.PrepareCompleted().Subscribe([&](IPreviewPlayer& p) {
        prepared = true;
        p.SetFrame(0);
        if (!p.TargetTexture())
            p.SetTargetTexture(std::make_shared<RenderTexture>(p.Width(), p.Height()));
        p.Play();
    });
    double totalMs = 0;
    int starts = 0;
    for (auto _ : state) {
        player.Stop();
        prepared = false;
        player.SetUrl("file://" + Clip);
        const auto start = BenchFrames::Clock::now();
        player.Prepare();
        if (!loop.RunUntil([&] { return prepared && player.FramesShown() > 0; }, Bound)) {
            state.SkipWithError("no first frame");
            return;
        }
        totalMs += BenchFrames::Ms(BenchFrames::Clock::now() - start);
        ++starts;
    }
    state.counters["start_ms"] = totalMs / starts;
}
BENCHMARK(BM_PreviewStartToFirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

// The same start with libmpv alone: one core with a software render thread, loadfile and wait for
// the first rendered frame.
void BM_BareLibmpvLoadToFirstFrame(benchmark::State& state)
{
    mpv_handle* handle = mpv_create();
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"vo", "libmpv"}, {"ao", "null"}, {"config", "no"}, {"audio", "no"}, {"loop-file", "inf"}})
        mpv_set_option_string(handle, name, value);
    mpv_initialize(handle);
    std::optional<BareMpvRender> render;
    render.emplace(handle, BareMpvRender::Options{.width = 360, .height = 640, .blockForTargetTime = true});
    double totalMs = 0;
    int starts = 0;
    for (auto _ : state) {
        const char* stopCommand[] = {"stop", nullptr};
        mpv_command(handle, stopCommand);
        while (mpv_wait_event(handle, 0)->event_id != MPV_EVENT_NONE) { }
        int before = 0;
        const auto start = BenchFrames::Clock::now();
        const char* load[] = {"loadfile", Clip.c_str(), nullptr};
        mpv_command(handle, load);
        // The frame that counts is the first one drawn after the file's video is configured.
        while (mpv_wait_event(handle, 10)->event_id != MPV_EVENT_VIDEO_RECONFIG) { }
        before = render->Rendered();
        render->WaitForFrameAfter(before);
        totalMs += BenchFrames::Ms(BenchFrames::Clock::now() - start);
        ++starts;
    }
    // The render context goes before its core.
    render.reset();
    mpv_terminate_destroy(handle);
    state.counters["start_ms"] = totalMs / starts;
}
BENCHMARK(BM_BareLibmpvLoadToFirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
