// One frame of the tween step with many running tweens, against the 8.3 ms frame budget.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"

namespace {

using namespace Platform;

// Float tweens that never end within the run: each frame updates every one of them.
void BM_TweenStep_FloatTweens(benchmark::State& state)
{
    Loop loop;
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f + static_cast<float>(i % 7))
            .SetEase(static_cast<Ease>(1 + i % 22))
            .SetLoops(-1, LoopType::Yoyo);
    }
    double now = 0.0;
    for (auto _ : state) {
        now += 1.0 / 120.0;
        TweenManager::Instance().Update(now, now);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(TweenManager::Instance().ActiveCount());
    TweenManager::Instance().Clear();
}
BENCHMARK(BM_TweenStep_FloatTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Canvas-group fades linked to their nodes, inside two-step sequences, run through whole frames.
void BM_Frame_LinkedFadeSequences(benchmark::State& state)
{
    Loop loop;
    Scene scene(loop);
    const int count = static_cast<int>(state.range(0));
    Node& root = scene.CreateNode("root");
    for (int i = 0; i < count / 2; ++i) {
        Node& node = root.CreateChild("item");
        auto& group = node.AddComponent<CanvasGroup>();
        Sequence sequence = Tweens::NewSequence();
        sequence.Append(TweenBindings::FadeTo(group, 0.0f, 1.0f))
            .Join(TweenBindings::ScaleTo(node.Transform(), 1.2f, 1.0f));
        sequence.SetLoops(-1, LoopType::Yoyo).SetLink(node);
    }
    for (auto _ : state) {
        loop.Advance(1000.0 / 120.0);
    }
    state.counters["tweens"] = static_cast<double>(count);
    TweenManager::Instance().Clear();
}
BENCHMARK(BM_Frame_LinkedFadeSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Reference: the same frame with no tweens, to separate the loop's own cost.
void BM_Frame_Empty(benchmark::State& state)
{
    Loop loop;
    Scene scene(loop);
    for (auto _ : state) {
        loop.Advance(1000.0 / 120.0);
    }
}
BENCHMARK(BM_Frame_Empty)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
