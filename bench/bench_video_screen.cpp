// The show player as a user meets it: the app built through its phase tables against the
// development back end on loopback, libmpv playing the build's HLS fixture, a 1080 x 1920
// headless screen drawn by the software renderer, the screen opened through the app's own
// content-type switch.
// - Tap to first frame: from the open to the first drawn frame of the episode's picture at its
//   saved position, as a ratio to bare libmpv (a new core, open, seek, first rendered frame) on
//   the same address, the two measured turn about in the same run.
// - Swipe: frames from the carousel settling on the prepared panel until that panel's picture is
//   on screen (opaque, no loading animation), and over the next second how many frames hid the
//   picture again or drew the loading animation over it.
// - Playing: frame time p50 / p99 at a 60 Hz pace as ratios to one bare full-screen copy.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <mpv/client.h>
#include <mpv/render.h>
#include <nlohmann/json.hpp>

#include "bench/BareMpvRender.h"
#include "bench/FrameTiming.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/media/IMediaPlayer.h"
#include "platform/media/MpvCore.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/window/FramePresenter.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/media/video/controls/VideoUserViews.h"
#include "src/media/video/screen/VideoScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UiBlocker.h"
#include "src/ui/carousel/InfiniteCarouselPanel.h"
#include "src/ui/carousel/InfiniteCarouselVertical.h"
#include "src/ui/widgets/CanvasGroupFader.h"
#include "tests/e2e/AppStart_testsupport.h"

namespace {

using namespace Orvane;
using BenchFrames::Clock;
using BenchFrames::Ms;

constexpr int W = 1080;
constexpr int H = 1920;
constexpr int ShowId = 21;
constexpr int SavedSeconds = 5;
constexpr double Bound = 30000;
constexpr double FrameMs = 1000.0 / 60.0;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The app on the development back end with the show's episodes, drawing every frame.
struct ShowRig {
    ShowRig()
    {
        Platform::MpvCore::SetAudioOutput("null");
        Platform::Screen::SetSize(W, H);
    }
    ~ShowRig()
    {
        presenter.reset();
        renderer.reset();
        app.reset();
        server.Stop();
        Platform::Screen::Reset();
    }
    ShowRig(const ShowRig&) = delete;
    ShowRig& operator=(const ShowRig&) = delete;

    bool Start()
    {
        const int port = server.Start();
        app = std::make_unique<E2e::AppStart>(E2e::AppStart::Environment(
            data.Path(), "http://127.0.0.1:" + std::to_string(port), server.CommunityBaseUrl()));
        app->loop.SetManualFrameStep(FrameMs);
        if (!app->FinishStart(60000) || !app->Managers() || !app->Auth().Token())
            return false;
        token = *app->Auth().Token();
        renderer = Platform::SdlRenderer::Software(W, H);
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        presenter.emplace(app->loop, *renderer, options);
        events.emplace(app->loop);
        input.emplace(app->loop, *events);
        httplib::Client client("127.0.0.1", port);
        const auto answer =
            client.Get("/api/v2/toons/" + std::to_string(ShowId) + "/episodes", {{"Authorization", "Bearer " + token}});
        if (!answer || answer->status != 200)
            return false;
        const nlohmann::json list = nlohmann::json::parse(answer->body);
        for (const auto& episode : list.at("data"))
            episodes.push_back(episode.at("id").get<int>());
        return !episodes.empty();
    }

    bool SavePosition(int episodeId, int seconds)
    {
        httplib::Client client("127.0.0.1", server.Port());
        const auto answer =
            client.Post("/api/v2/toons/" + std::to_string(ShowId) + "/episodes/" + std::to_string(episodeId) +
                            "/progress?current_position=" + std::to_string(seconds),
                        {{"Authorization", "Bearer " + token}}, "", "application/json");
        return answer && answer->status / 100 == 2;
    }

    std::string MasterUrl(int episodeId) const
    {
        return server.BaseUrl() + "/content/video/" + std::to_string(episodeId) + "/master.m3u8";
    }

    ScreenManager& Screens() { return app->Managers()->Resolve<ScreenManager>(); }
    Media::VideoScreen* Screen() { return Screens().FindScreen<Media::VideoScreen>(); }

    // As a tap on a show's episode opens it.
    void Open(int episodeId)
    {
        Protocol::ToonResourceExtensions::OpenScreenByContentType(
            ShowId, episodeId, Protocol::ToonTypeSingle::Show, Screens(),
            app->Managers()->Resolve<Reader::ReadPageScreenManager>(), false);
    }

    // The episode's picture is drawn at `atSeconds` or later: the screen's wait for it has let
    // it fade in.
    bool PictureShown(double atSeconds)
    {
        Media::VideoScreen* screen = Screen();
        Platform::IMediaPlayer* player = screen ? screen->CurrentPlayer() : nullptr;
        return player && player->Info() && player->DisplayTexture() && !screen->IsPlayerPrepareInProgress() &&
               player->Tint().a > 0.0f && player->Info()->CurrentTime() >= atSeconds - 0.1;
    }

    bool Close()
    {
        if (Media::VideoScreen* screen = Screen())
            screen->CloseScreen(true);
        return app->WaitUntil([&] { return Screen() == nullptr; }, Bound);
    }

    Quillora::DevServer::DevServer server{Quillora::DevServer::DevServerOptions{0, ":memory:", 1, 0}};
    Platform::Testing::TempFolder data;
    std::unique_ptr<E2e::AppStart> app;
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::optional<Platform::FramePresenter> presenter;
    std::optional<Platform::EventSystem> events;
    std::optional<Platform::TestInputDriver> input;
    std::string token;
    std::vector<int> episodes;
};

// libmpv alone, set up as the app's players are: a new core with a software render thread, the
// address opened paused, an exact seek once it has loaded, and the first frame rendered after the
// seek; in ms from the core's creation.
double BareOpenSeekFirstFrame(const std::string& url, double seconds)
{
    const auto start = Clock::now();
    mpv_handle* handle = mpv_create();
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"vo", "libmpv"},
             {"config", "no"},
             {"load-scripts", "no"},
             {"ytdl", "no"},
             {"demuxer", "lavf"},
             {"keep-open", "yes"},
             {"terminal", "no"},
             {"idle", "yes"},
             {"ao", "null"},
             {"pause", "yes"},
             {"demuxer-lavf-o", "protocol_whitelist=[http,https,tcp,tls,crypto]"}})
        mpv_set_option_string(handle, name, value);
    mpv_initialize(handle);
    std::optional<BareMpvRender> render;
    render.emplace(handle, BareMpvRender::Options{.width = 0, .height = 0, .blockForTargetTime = false});
    const char* load[] = {"loadfile", url.c_str(), nullptr};
    mpv_command(handle, load);
    const std::string at = std::to_string(seconds);
    bool seeked = false;
    for (;;) {
        const mpv_event* event = mpv_wait_event(handle, 10);
        if (event->event_id == MPV_EVENT_FILE_LOADED && !seeked) {
            const char* seek[] = {"seek", at.c_str(), "absolute+exact", nullptr};
            mpv_command(handle, seek);
            seeked = true;
        } else if ((event->event_id == MPV_EVENT_PLAYBACK_RESTART && seeked) || event->event_id == MPV_EVENT_END_FILE ||
                   event->event_id == MPV_EVENT_SHUTDOWN) {
            break;
        }
    }
    render->WaitForFrameAfter(render->Rendered());
    const double ms = Ms(Clock::now() - start);
    // The render context goes before its core.
    render.reset();
    mpv_terminate_destroy(handle);
    return ms;
}

void BM_TapToFirstFrameAtSavedPosition(benchmark::State& state)
{
    ShowRig rig;
    if (!rig.Start() || rig.episodes.size() < 2) {
        state.SkipWithError("the app did not start");
        return;
    }
    const int episode = rig.episodes[1];
    const std::string url = rig.MasterUrl(episode);
    // The first open pays for what stays warm in the app (templates, fonts, the title's cover).
    if (!rig.SavePosition(episode, SavedSeconds)) {
        state.SkipWithError("the position was not saved");
        return;
    }
    rig.Open(episode);
    if (!rig.app->WaitUntil([&] { return rig.PictureShown(SavedSeconds); }, Bound) || !rig.Close()) {
        state.SkipWithError("no first frame");
        return;
    }
    std::vector<double> app;
    std::vector<double> bare;
    for (auto _ : state) {
        bare.push_back(BareOpenSeekFirstFrame(url, SavedSeconds));
        // Closing saved where the last viewing stopped.
        if (!rig.SavePosition(episode, SavedSeconds)) {
            state.SkipWithError("the position was not saved");
            return;
        }
        const auto start = Clock::now();
        rig.Open(episode);
        if (!rig.app->WaitUntil([&] { return rig.PictureShown(SavedSeconds); }, Bound)) {
            state.SkipWithError("no first frame at the saved position");
            return;
        }
        app.push_back(Ms(Clock::now() - start));
        if (!rig.Close()) {
            state.SkipWithError("the screen did not close");
            return;
        }
    }
    const double appMs = Median(app);
    const double bareMs = Median(bare);
    state.counters["tap_to_first_frame_p50_ms"] = appMs;
    state.counters["tap_to_first_frame_max_ms"] = *std::max_element(app.begin(), app.end());
    state.counters["bare_libmpv_p50_ms"] = bareMs;
    state.counters["over_bare_libmpv"] = appMs / bareMs;
}
BENCHMARK(BM_TapToFirstFrameAtSavedPosition)->Unit(benchmark::kMillisecond)->Iterations(10);

// The panel's picture is drawn opaque.
bool PictureShown(const Media::VideoPlayerCarouselElement& element)
{
    const Platform::Node* node = element.Panel()->GetNode().Find("Player");
    const auto* picture = node ? node->GetComponent<Platform::RawImage>() : nullptr;
    return picture && picture->Enabled() && picture->GetTexture() && picture->GetColor().a >= 0.99f;
}

// The panel's loading animation is drawn over it.
bool SpinnerOver(const Media::VideoPlayerCarouselElement& element)
{
    const Platform::Node& loading = element.LoadingAnimation()->GetNode();
    return loading.ActiveInHierarchy() && Platform::CanvasGroup::AlphaInHierarchy(loading) > 0.0f;
}

void BM_SwipeSettledToPreparedPanel(benchmark::State& state)
{
    ShowRig rig;
    if (!rig.Start() || rig.episodes.size() < 2) {
        state.SkipWithError("the app did not start");
        return;
    }
    Platform::Loop& loop = rig.app->loop;
    std::int64_t frame = 0;
    const Platform::Subscription counting = loop.AddPhaseHandler(Platform::FramePhase::EndOfFrame, [&] { ++frame; });
    Media::VideoScreen* screen = nullptr;
    auto nextElement = [&]() -> Media::VideoPlayerCarouselElement* {
        const auto& players = screen->GetParts().players;
        const int s = screen->GetParts().carousel->SelectedPanelIndex();
        return players[static_cast<std::size_t>(s <= 0 ? static_cast<int>(players.size()) - 1 : s - 1)];
    };
    // Playing, nothing switching, the next episode's first picture in the next panel.
    auto ready = [&] {
        screen = rig.Screen();
        if (!screen || screen->IsAnyOperationInProgress() || screen->UiBlocker().IsBlocked() ||
            !screen->CurrentPlayer() || !screen->CurrentPlayer()->Control() ||
            !screen->CurrentPlayer()->Control()->IsPlaying())
            return false;
        // A touch on the picture reaches it (no blocker of a screen change above it).
        const std::vector<Platform::RaycastResult> hits = rig.events->RaycastAll({W / 2.0f, H * 0.25f});
        if (hits.empty() || hits.front().node->Name() != "OpenOverlayZone")
            return false;
        Media::VideoPlayerCarouselElement* next = nextElement();
        return next->Player()->DisplayTexture() && next->Player()->Tint().a >= 1.0f;
    };
    std::vector<double> toShown;
    int hiddenAfter = 0;
    int spinnerAfter = 0;
    int swipes = 0;
    // Only the first episodes are open to everyone: each swipe goes from the first to the second.
    for (auto _ : state) {
        if (!rig.Close()) {
            state.SkipWithError("the screen did not close");
            return;
        }
        rig.Open(rig.episodes[0]);
        if (!rig.app->WaitUntil(ready, Bound)) {
            state.SkipWithError("the next panel was not prepared");
            return;
        }
        Media::VideoPlayerCarouselElement* prepared = nextElement();
        std::int64_t settled = -1;
        const Platform::Subscription settling =
            screen->GetParts().carousel->OnSwipePanelFinished.Subscribe([&](bool) { settled = frame; });
        // Upwards: pointer positions count from the bottom.
        rig.input->Drag({W / 2.0f, H * 0.25f}, {W / 2.0f, H * 0.75f}, 12);
        if (!rig.app->WaitUntil([&] { return settled >= 0; }, Bound)) {
            state.SkipWithError("the swipe did not settle");
            return;
        }
        std::int64_t shownAt = -1;
        for (int f = 0; f < 60; ++f) {
            if (PictureShown(*prepared) && !SpinnerOver(*prepared)) {
                if (shownAt < 0)
                    shownAt = frame;
            } else if (shownAt >= 0) {
                ++(PictureShown(*prepared) ? spinnerAfter : hiddenAfter);
            }
            loop.RunFrames(1);
        }
        if (shownAt < 0) {
            state.SkipWithError("the prepared panel never showed");
            return;
        }
        toShown.push_back(static_cast<double>(shownAt - settled));
        ++swipes;
    }
    state.counters["swipes"] = swipes;
    state.counters["frames_settled_to_shown_max"] = *std::max_element(toShown.begin(), toShown.end());
    state.counters["frames_picture_hidden_after_shown"] = hiddenAfter;
    state.counters["frames_spinner_over_picture_after_shown"] = spinnerAfter;
}
BENCHMARK(BM_SwipeSettledToPreparedPanel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlayingFrames(benchmark::State& state)
{
    ShowRig rig;
    if (!rig.Start()) {
        state.SkipWithError("the app did not start");
        return;
    }
    rig.Open(rig.episodes[0]);
    if (!rig.app->WaitUntil([&] { return rig.PictureShown(0.0); }, Bound)) {
        state.SkipWithError("no first frame");
        return;
    }
    Platform::Loop& loop = rig.app->loop;
    // Past the fade-in of the picture and the controls.
    loop.RunFrames(30);
    const double copyMs = BenchFrames::FullScreenCopyMs(W, H, SDL_BLENDMODE_BLEND);
    const double opaqueCopyMs = BenchFrames::FullScreenCopyMs(W, H, SDL_BLENDMODE_NONE);
    Platform::IMediaPlayer* player = rig.Screen()->CurrentPlayer();
    BenchFrames::FrameSamples samples;
    int pictures = 0;
    const Platform::Texture* last = nullptr;
    std::uint64_t version = 0;
    // Frames at a display's pace, so the video brings a new picture every other frame.
    auto next = Clock::now();
    for (auto _ : state) {
        std::this_thread::sleep_until(next);
        next += std::chrono::microseconds(static_cast<long long>(FrameMs * 1000.0));
        samples.Run(loop);
        if (const auto texture = player->DisplayTexture()) {
            if (texture.get() != last || texture->ContentVersion() != version)
                ++pictures;
            last = texture.get();
            version = texture->ContentVersion();
        }
    }
    state.counters["playing_at_end"] = player->Control() && player->Control()->IsPlaying() ? 1 : 0;
    state.counters["new_pictures"] = pictures;
    samples.Report(state, copyMs, opaqueCopyMs);
}
BENCHMARK(BM_PlayingFrames)->Unit(benchmark::kMicrosecond)->Iterations(240);

} // namespace

BENCHMARK_MAIN();
