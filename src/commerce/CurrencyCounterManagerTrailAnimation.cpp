/*
 * Runs trails of flyers into the main counter and reports when a run is over. Each call to
 * AnimateTrail creates a Run, and several can overlap. The first landing starts the count and a
 * timer of the same length, while the trail itself reports its last flyer; both paths meet in
 * MarkDone, which closes the run when the second one arrives. Inject supplies the layout and the
 * timings, and must come before the first trail for the background to appear.
 */
#include "src/commerce/CurrencyCounterManagerTrailAnimation.h"

#include "platform/scene/RectTransform.h"
#include "platform/di/Container.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/tween/Tweens.h"
#include "src/commerce/AnimationBackground.h"
#include "src/commerce/CountersLayout.h"
#include "src/commerce/CurrencyCounter.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"

namespace Orvane::Commerce {

CurrencyCounterManagerTrailAnimation::CurrencyCounterManagerTrailAnimation(CurrencyCounter& mainCounter,
                                                                           TrailType trailType)
    : _mainCounter(mainCounter), _trailType(trailType)
{
}

CurrencyCounterManagerTrailAnimation::~CurrencyCounterManagerTrailAnimation()
{
    // Pending count timers capture this and a Run, so they must not outlive the object.
    Platform::Tweens::Kill(this);
}

void CurrencyCounterManagerTrailAnimation::Inject(Platform::Container& container)
{
    _countersLayout = &container.Resolve<CountersLayout>();
    _gameBalance = &container.Resolve<Config::GameBalanceController>();
    _container = &container;
}

const CountersAnimationConfig* CurrencyCounterManagerTrailAnimation::Config()
{
    // Loaded on first use and then cached. While no config has been obtained, each call tries
    // again and null is returned.
    if (!_config && _gameBalance)
        _config = _gameBalance->GetConfig<CountersAnimationConfig>(FirebaseNames::CountersAnimationConfig);
    return _config.get();
}

float CurrencyCounterManagerTrailAnimation::DisplayValueAnimationDuration()
{
    return TrailTimings::From(Config()).walletPlateAnimationDuration;
}

void CurrencyCounterManagerTrailAnimation::AnimateTrail(int amount, Platform::Vector3 startPoint,
                                                        bool isNeedAnimateSpend, std::function<void()> onComplete)
{
    // Finished runs go only now: the last one ended inside a handler of its own subscriptions.
    _runs.remove_if([](const Run& finished) { return finished.finished; });
    // The callbacks below hold a reference to this run. A std::list keeps it valid while other
    // runs are added or removed.
    Run& run = _runs.emplace_back();
    run.onComplete = std::move(onComplete);

    AnimationBackground* background = _countersLayout ? _countersLayout->EnableAnimationBackground() : nullptr;
    const float squaredLength = startPoint.x * startPoint.x + startPoint.y * startPoint.y + startPoint.z * startPoint.z;
    // A start point at practically zero means that none was given, and the background's own point
    // is used. The limit applies to the squared length, so it corresponds to a distance of
    // 0.00001.
    if (squaredLength < 1e-10f && background) {
        const Platform::Vector2 start = background->GetStartPoint();
        startPoint = {start.x, start.y, 0.0f};
    }

    FlyingTrail& trail = _trailType(_mainCounter.GetNode());
    // Comes after _trailType, so that components it may have added under the counter's node are
    // injected as well, and before the trail is initialised.
    if (_container)
        Platform::InjectSubtree(_mainCounter.GetNode(), *_container);
    run.subscriptions.push_back(
        trail.OnFlyerEnd().Subscribe([this](Platform::Node&) { _mainCounter.ScaleAnimation(); }));
    trail.Init(_mainCounter.GetNode(), amount);
    trail.SetupPath(startPoint, _mainCounter.RewardAnimationTarget(), 1.0f);
    const float countDuration = DisplayValueAnimationDuration();
    // Subscribed before Fly, so that no landing is missed. The count does not report its own end
    // here; it is taken as done once countDuration has passed.
    run.subscriptions.push_back(trail.OnFirstFlyerDone().Subscribe([this, &run, countDuration] {
        _onDisplayValueAnimationStart.Invoke();
        Platform::Tweens::DelayedCall(countDuration, [this, &run] { MarkDone(run, false); })
            .SetUpdate(true)
            .SetTarget(this);
    }));
    run.subscriptions.push_back(trail.OnComplete().Subscribe([this, &run] { MarkDone(run, true); }));
    trail.Fly();
    if (isNeedAnimateSpend && background)
        background->AnimateSpend(_mainCounter.GetCurrencyType(), amount);
}

// The two halves may finish in either order. With a first landing at 1.0 s, a count of 0.5 s and a
// last flyer at 2.0 s, the count is marked at 1.5 s and the run closes at 2.0 s.
void CurrencyCounterManagerTrailAnimation::MarkDone(Run& run, bool flyers)
{
    (flyers ? run.flyersDone : run.countDone) = true;
    if (!run.flyersDone || !run.countDone || run.finished)
        return;
    run.finished = true;
    if (_countersLayout)
        _countersLayout->DisableAnimationBackground();
    // Moved to a local first, because the callback may start another trail, whose cleanup erases
    // finished runs, this one included.
    std::function<void()> onComplete = std::move(run.onComplete);
    if (onComplete)
        onComplete();
}

} // namespace Orvane::Commerce
