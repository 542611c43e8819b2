// Pictures from the network: a lossy 720 × 1280 slice decoded through our loader's decoder next to
// libwebp's own WebPDecodeRGBA on the same bytes (in blocks, and in turn on every iteration); the main thread's longest
// frame while 20 slices download, decode on the workers and upload (split into the app's own work and the renderer's
// layout and drawing); the frame that first draws one slice; and the peak of decoded pictures
// while a recycled list scrolls through 200 slices.
#include <benchmark/benchmark.h>
#include <webp/decode.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/ImageGenerator.h"
#include "platform/net/HttpClient.h"
#include "platform/render/SdlRenderer.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Worker.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Image.h"
#include "platform/window/FramePresenter.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/WebpImporter.h"
#include "bench/FrameTiming.h"

namespace {

using BenchFrames::Clock;
using BenchFrames::ThreadCpuMs;

const std::vector<std::uint8_t>& Slice()
{
    static const std::vector<std::uint8_t> bytes = [] {
        Quillora::DevServer::ImageGenerator generator;
        const auto webp = generator.Webp("toon_3_episode_12_slice_4", 720, 1280);
        return std::vector<std::uint8_t>(webp->begin(), webp->end());
    }();
    return bytes;
}

void BM_DecodeSliceThroughTheLoader(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = Slice();
    for (auto _ : state) {
        Orvane::UI::DecodedPicture picture = Orvane::UI::WebpImporter::Decode(bytes);
        benchmark::DoNotOptimize(picture.rgba.data());
    }
}

void BM_DecodeSliceWithLibwebp(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = Slice();
    for (auto _ : state) {
        int width = 0, height = 0;
        std::uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
        benchmark::DoNotOptimize(rgba);
        WebPFree(rgba);
    }
}

// Both decoders in turn on every iteration, timed by the thread's processor time, so a machine
// whose load changes from second to second weighs on both alike: the loader's speed as a share
// of libwebp's (1 = as fast).
void BM_DecodeSliceLoaderBesideLibwebp(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = Slice();
    double libwebpMs = 0;
    double loaderMs = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        int width = 0, height = 0;
        std::uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
        benchmark::DoNotOptimize(rgba);
        WebPFree(rgba);
        const double between = ThreadCpuMs();
        Orvane::UI::DecodedPicture picture = Orvane::UI::WebpImporter::Decode(bytes);
        benchmark::DoNotOptimize(picture.rgba.data());
        const double end = ThreadCpuMs();
        libwebpMs += between - start;
        loaderMs += end - between;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["libwebp_ms"] = libwebpMs / n;
    state.counters["loader_ms"] = loaderMs / n;
    state.counters["loader_speed_of_libwebp"] = libwebpMs / loaderMs;
}
BENCHMARK(BM_DecodeSliceLoaderBesideLibwebp)->Unit(benchmark::kMillisecond)->MinTime(4);

// Alternating, so both run under the same machine load.
BENCHMARK(BM_DecodeSliceWithLibwebp)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DecodeSliceThroughTheLoader)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DecodeSliceWithLibwebp)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DecodeSliceThroughTheLoader)->Unit(benchmark::kMillisecond)->MinTime(2);

struct PhoneList {
    static constexpr int W = 360;
    static constexpr int H = 640;

    explicit PhoneList(int cells) : scene(loop), http(loop), pool(&http)
    {
        Platform::Screen::SetSize(W, H);
        backEnd.Start();
        Platform::Node& root = scene.CreateNode("Canvas");
        root.AddComponent<Platform::Canvas>();
        for (int i = 0; i < cells; ++i) {
            Platform::Node& node = root.CreateChild("Cell");
            Platform::RectTransform& rect = node.Transform();
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({0, 0});
            rect.SetPivot({0, 0});
            rect.SetAnchoredPosition({static_cast<float>((i % 5) * 72), static_cast<float>((i / 5) * 128)});
            rect.SetSizeDelta({72, 128});
            auto& image = node.AddComponent<Platform::Image>();
            auto& loadable = node.AddComponent<Orvane::UI::LoadableImage>();
            loadable.Construct(pool, nullptr);
            loadable.SetImage(&image);
            loadable.SetIsSetNativeSize(false);
            views.push_back(&loadable);
        }
        renderer = Platform::SdlRenderer::Software(W, H);
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        presenter = std::make_unique<Platform::FramePresenter>(loop, *renderer, options);
        // Brackets layout and drawing (the renderer's uploads and copies), to tell them apart
        // from the app's own work in the frame.
        beforeDrawing = loop.AddPhaseHandler(Platform::FramePhase::LateTicks, [this] { drawStart = ThreadCpuMs(); });
        afterDrawing =
            loop.AddPhaseHandler(Platform::FramePhase::EndOfFrame, [this] { drawingMs = ThreadCpuMs() - drawStart; });
        loop.RunFrames(1);
    }
    ~PhoneList() { Platform::Screen::Reset(); }

    std::string SliceUrl(int index) const
    {
        return backEnd.BaseUrl() + "/content/images/bench_slice_" + std::to_string(index) + "_720_1280.webp";
    }

    // Runs one frame; the wall time it took, and the main thread's own processor time in it
    // (the machine's other work may take the processor away from it mid-frame).
    std::pair<double, double> TimedFrameMs()
    {
        const double cpuStart = ThreadCpuMs();
        const auto start = Clock::now();
        loop.RunFrame();
        const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return {wall, ThreadCpuMs() - cpuStart};
    }

    Quillora::DevServer::DevServer backEnd{Quillora::DevServer::DevServerOptions{}};
    Platform::Loop loop{Platform::ClockMode::Real};
    Platform::Scene scene;
    Platform::HttpClient http;
    Orvane::UI::ContentLoaderPool pool;
    std::vector<Orvane::UI::LoadableImage*> views;
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::unique_ptr<Platform::FramePresenter> presenter;
    Platform::Subscription beforeDrawing;
    Platform::Subscription afterDrawing;
    double drawStart = 0;
    double drawingMs = 0;
};

void BM_MainThreadWhile20SlicesLoad(benchmark::State& state)
{

    double longest = 0, longestCpu = 0, longestOwn = 0, longestDrawing = 0, total = 0, frames = 0, uploads = 0,
           over2 = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PhoneList list(20);
        // The server encodes each picture once; warm it so the frames measure the client.
        for (int i = 0; i < 20; ++i)
            list.views[static_cast<std::size_t>(i)]->SetupIcon(list.SliceUrl(round * 20 + i));
        list.loop.RunUntil(
            [&] { return std::all_of(list.views.begin(), list.views.end(), [](auto* v) { return v->IsLoaded(); }); },
            60000);
        for (auto* v : list.views)
            v->SetupIcon("");
        list.loop.RunFrames(2);
        const std::uint64_t uploadsBefore = list.renderer->UploadCount();
        state.ResumeTiming();
        for (int i = 0; i < 20; ++i)
            list.views[static_cast<std::size_t>(i)]->SetupIcon(list.SliceUrl(round * 20 + i));
        auto frame = [&] {
            const auto [wall, cpu] = list.TimedFrameMs();
            longest = std::max(longest, wall);
            longestCpu = std::max(longestCpu, cpu);
            over2 += cpu > 2.0 ? 1 : 0;
            longestOwn = std::max(longestOwn, cpu - list.drawingMs);
            longestDrawing = std::max(longestDrawing, list.drawingMs);
            total += wall;
            ++frames;
        };
        while (!std::all_of(list.views.begin(), list.views.end(), [](auto* v) { return v->IsLoaded(); }))
            frame();
        frame(); // the frame that draws the last pictures uploads them
        uploads += static_cast<double>(list.renderer->UploadCount() - uploadsBefore);
        ++round;
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_frame_cpu_ms"] = longestCpu;
    state.counters["frames_over_2ms_cpu"] = over2;
    state.counters["longest_cpu_without_drawing_ms"] = longestOwn;
    state.counters["longest_drawing_cpu_ms"] = longestDrawing;
    state.counters["frames"] = frames;
    state.counters["mean_frame_ms"] = frames > 0 ? total / frames : 0;
    state.counters["uploads_per_round"] = uploads / std::max(1, round);
}
BENCHMARK(BM_MainThreadWhile20SlicesLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// What one new slice costs the frame that first draws it: the renderer's upload of its pixels.
void BM_FrameThatUploadsOneSlice(benchmark::State& state)
{
    PhoneList list(1);
    Platform::Image& image = *list.views[0]->GetNode().GetComponent<Platform::Image>();
    const Orvane::UI::DecodedPicture picture = Orvane::UI::WebpImporter::Decode(Slice());
    for (auto _ : state) {
        state.PauseTiming();
        auto texture = Orvane::UI::PictureDecoder::MakeTexture(picture);
        auto sprite = Platform::Sprite::Create(texture, Platform::Rect(0, 0, 720, 1280), {0.5f, 0.5f});
        state.ResumeTiming();
        image.SetSprite(sprite);
        list.loop.RunFrame();
    }
}
BENCHMARK(BM_FrameThatUploadsOneSlice)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_PeakDecodedWhileScrolling200Slices(benchmark::State& state)
{
    for (auto _ : state) {
        PhoneList list(10);
        list.pool.Budget().ResetPeak();
        // A recycled list: each step the cell that scrolled out shows the next slice; one step
        // per two frames, faster than the pictures arrive.
        int next = 0;
        for (; next < 10; ++next)
            list.views[static_cast<std::size_t>(next)]->SetupIcon(list.SliceUrl(1000 + next));
        for (; next < 200; ++next) {
            list.views[static_cast<std::size_t>(next % 10)]->SetupIcon(list.SliceUrl(1000 + next));
            list.loop.RunFrame();
            list.loop.RunFrame();
        }
        list.loop.RunUntil(
            [&] { return std::all_of(list.views.begin(), list.views.end(), [](auto* v) { return v->IsLoaded(); }); },
            60000);
        state.counters["peak_decoded_MiB"] = static_cast<double>(list.pool.Budget().PeakBytes()) / (1 << 20);
        state.counters["budget_MiB"] = static_cast<double>(list.pool.Budget().BudgetBytes()) / (1 << 20);
        state.counters["worker_buffers_MiB"] = static_cast<double>(Platform::WorkerPool::Shared().ThreadCount() *
                                                                   Orvane::UI::WebpImporter::InitialPoolBytes) /
                                               (1 << 20);
    }
}
BENCHMARK(BM_PeakDecodedWhileScrolling200Slices)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
