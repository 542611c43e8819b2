// Instantiating and destroying a card template of 200 nodes, as a scrolling list does when it
// builds and drops cells.
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Platform;

// Stands in for a card's widgets: reads its rect when it wakes and ticks every frame.
class CardPart : public Component {
public:
    void Awake() override { _width = Transform().GetRect().width; }
    void OnEnable() override { ++_enables; }
    void Update() override { _width += 0.0f; }

private:
    float _width = 0.0f;
    int _enables = 0;
};

class Label : public Component { };

// 1 root + 9 rows x (row, icon, title, 19 badges) + 1 footer = 200 nodes.
void BuildCard(Node& root)
{
    root.Transform().SetSizeDelta({320.0f, 480.0f});
    root.AddComponent<CardPart>();
    for (int row = 0; row < 9; ++row) {
        Node& r = root.CreateChild("Row" + std::to_string(row));
        r.Transform().SetAnchorMin({0.0f, 1.0f});
        r.Transform().SetAnchorMax({1.0f, 1.0f});
        r.Transform().SetSizeDelta({0.0f, 48.0f});
        r.AddComponent<CardPart>();
        Node& icon = r.CreateChild("Icon");
        icon.AddComponent<Label>();
        Node& title = r.CreateChild("Title");
        title.AddComponent<Label>();
        title.AddComponent<CardPart>();
        for (int b = 0; b < 19; ++b)
            r.CreateChild("Badge").AddComponent<Label>();
    }
    root.CreateChild("Footer").AddComponent<CardPart>();
}

void BM_InstantiateAndDestroyCard(benchmark::State& state)
{
    Loop loop(ClockMode::Manual);
    Scene scene(loop);
    Node& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    TemplateRegistry templates;
    templates.Register("Cards/BenchCard", BuildCard);
    int nodes = 0;
    for (auto _ : state) {
        Node& card = templates.Instantiate("Cards/BenchCard", &canvas);
        nodes = 1;
        for (auto* part : card.GetComponentsInChildren<RectTransform>(true))
            nodes += part != &card.Transform() ? 1 : 0;
        card.Destroy();
        scene.RunDestroy();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_InstantiateAndDestroyCard)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
