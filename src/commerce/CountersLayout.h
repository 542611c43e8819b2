#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/commerce/CurrenciesSettings.h"

#include <vector>

namespace Orvane {
class UILayers;
} // namespace Orvane

namespace Orvane::Commerce {

class AnimationBackground;
class CurrencyCounter;

// Stacks the visible global counters downwards from the top-right corner and owns the
// background the coin trails fly over.
class CountersLayout : public Platform::Component {
public:
    static constexpr int DefaultSpacing = 150;
    static constexpr int DefaultTopPadding = 40;
    static constexpr int DefaultRightPadding = 40;

    // The scene's layout: a node of its own under `parent`, with the shipped currencies settings.
    static CountersLayout& CreateUnder(Platform::Node& parent, UILayers& layers, CurrenciesSettings settings);

    void Setup(UILayers& layers, CurrenciesSettings settings);

    void AddCounter(CurrencyCounter& counter);
    void UpdateLayout();
    // Creates the background on first need and brings it (behind the flyers) into view.
    AnimationBackground* EnableAnimationBackground();
    void DisableAnimationBackground();
    const CurrenciesSettings& GetCurrenciesSettings() const { return _currenciesSettings; }
    // The listed counters still alive, in order.
    std::vector<CurrencyCounter*> Counters() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Follow(CurrencyCounter& counter);

    // The global counters belong to the regular phase, which a reload ends before the scene.
    std::vector<Platform::Weak<CurrencyCounter>> _counters;
    std::vector<Platform::Subscription> _followed;
    int _spacing = DefaultSpacing;
    int _topPadding = DefaultTopPadding;
    int _rightPadding = DefaultRightPadding;
    CurrenciesSettings _currenciesSettings;
    UILayers* _layers = nullptr;
    Platform::Weak<Platform::Component> _background;
};

} // namespace Orvane::Commerce
