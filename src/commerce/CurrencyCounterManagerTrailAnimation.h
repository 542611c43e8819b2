#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Vector3.h"
#include "src/commerce/FlyingTrail.h"

#include <functional>
#include <list>
#include <memory>

namespace Platform {
class Container;
} // namespace Platform

namespace Orvane::Config {
class GameBalanceController;
} // namespace Orvane::Config

namespace Orvane::Commerce {

class CountersLayout;
class CurrencyCounter;

// Runs the coin trails of one currency to its main counter: the flyers, the count of the
// number from the first landing, and the amount panel.
class CurrencyCounterManagerTrailAnimation {
public:
    CurrencyCounterManagerTrailAnimation(CurrencyCounter& mainCounter, TrailType trailType);
    ~CurrencyCounterManagerTrailAnimation();
    CurrencyCounterManagerTrailAnimation(const CurrencyCounterManagerTrailAnimation&) = delete;
    CurrencyCounterManagerTrailAnimation& operator=(const CurrencyCounterManagerTrailAnimation&) = delete;

    void Inject(Platform::Container& container);

    // `onComplete` is called once, when both the flyers and the count are done.
    void AnimateTrail(int amount, Platform::Vector3 startPoint, bool isNeedAnimateSpend,
                      std::function<void()> onComplete);
    float DisplayValueAnimationDuration();

    // The counter manager answers it with an animated refresh of its number.
    Platform::Event<>& OnDisplayValueAnimationStart() { return _onDisplayValueAnimationStart; }

private:
    struct Run {
        bool flyersDone = false;
        bool countDone = false;
        bool finished = false;
        std::function<void()> onComplete;
        std::vector<Platform::Subscription> subscriptions;
    };

    const CountersAnimationConfig* Config();
    void MarkDone(Run& run, bool flyers);

    CurrencyCounter& _mainCounter;
    TrailType _trailType;
    CountersLayout* _countersLayout = nullptr;
    Config::GameBalanceController* _gameBalance = nullptr;
    Platform::Container* _container = nullptr;
    std::shared_ptr<CountersAnimationConfig> _config;
    std::list<Run> _runs;
    Platform::Event<> _onDisplayValueAnimationStart;
};

} // namespace Orvane::Commerce
