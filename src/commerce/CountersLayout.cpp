/*
 * Keeps the visible currency counters in a column and builds the coin-trail background on demand.
 * Counters are held weakly, so each pass works only on those still alive. Their visibility is
 * followed while the component is enabled, and a change there, like enabling itself, places the
 * whole column anew.
 */
#include "src/commerce/CountersLayout.h"

#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/commerce/AnimationBackground.h"
#include "src/commerce/CurrencyCounter.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/UILayers.h"

#include <stdexcept>

namespace Orvane::Commerce {

CountersLayout& CountersLayout::CreateUnder(Platform::Node& parent, UILayers& layers, CurrenciesSettings settings)
{
    Platform::Node& node = parent.CreateChild("CountersLayout");
    node.Transform().FillParent();
    auto& layout = node.AddComponent<CountersLayout>();
    layout.Setup(layers, std::move(settings));
    return layout;
}

void CountersLayout::Setup(UILayers& layers, CurrenciesSettings settings)
{
    _layers = &layers;
    _currenciesSettings = std::move(settings);
}

void CountersLayout::AddCounter(CurrencyCounter& counter)
{
    _counters.push_back(counter.WeakAs<CurrencyCounter>());
    // While disabled, a counter is only listed; OnEnable subscribes to it later.
    if (IsActiveAndEnabled())
        Follow(counter);
}

void CountersLayout::Follow(CurrencyCounter& counter)
{
    _followed.push_back(counter.OnCounterVisibilityChanged().Subscribe([this] { UpdateLayout(); }));
}

std::vector<CurrencyCounter*> CountersLayout::Counters() const
{
    std::vector<CurrencyCounter*> alive;
    for (const auto& counter : _counters)
        if (CurrencyCounter* live = counter.Get())
            alive.push_back(live);
    return alive;
}

void CountersLayout::OnEnable()
{
    // Starting from an empty list keeps a counter added earlier from being followed twice.
    _followed.clear();
    for (CurrencyCounter* counter : Counters())
        Follow(*counter);
    UpdateLayout();
}

void CountersLayout::OnDisable()
{
    _followed.clear();
}

void CountersLayout::UpdateLayout()
{
    int visible = 0;
    for (CurrencyCounter* counter : Counters()) {
        if (!counter->IsVisible())
            continue;
        // With the defaults the first visible counter sits at (-40, -40) and the second at (-40,
        // -190). A hidden one does not raise the index, so it leaves no gap.
        counter->Transform().SetAnchoredPosition(
            {static_cast<float>(-_rightPadding), static_cast<float>(-_topPadding - visible * _spacing)});
        ++visible;
    }
}

AnimationBackground* CountersLayout::EnableAnimationBackground()
{
    // The cast holds because nothing but an AnimationBackground is ever stored here. The reference
    // is empty before the first creation and after a failed one, so the next call tries again.
    auto* background = static_cast<AnimationBackground*>(_background.Get());
    if (!background) {
        if (!_layers)
            return nullptr;
        try {
            background = Platform::TemplateRegistry::Shared().Instantiate<AnimationBackground>(
                AnimationBackground::TemplatePath, &_layers->AnimationLayer(), false);
        } catch (const std::exception& exception) {
            Vessik::LogError("Unable to create the counters animation background: " + std::string(exception.what()),
                             "CountersLayout");
            return nullptr;
        }
        if (!background)
            return nullptr;
        background->Init(_currenciesSettings);
        _background = background->Weak();
    }
    // A background already in view keeps its place among its siblings.
    if (!background->GetNode().ActiveSelf()) {
        background->GetNode().SetAsFirstSibling();
        background->GetNode().SetActive(true);
    }
    return background;
}

void CountersLayout::DisableAnimationBackground()
{
    if (Platform::Component* background = _background.Get())
        background->GetNode().SetActive(false);
}

} // namespace Orvane::Commerce
