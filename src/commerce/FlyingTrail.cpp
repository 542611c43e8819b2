/*
 * Spawns a staggered series of flyers and moves each along its own randomly bent curve to a target
 * rectangle, then ends the trail. Inject, Init and SetupPath must run before Fly, which spawns by
 * index. The tweens report through the trail's own events: Init subscribes Finish to the last
 * landing and ScheduleDestroy to each flyer's end. Spawn delays and the fade-out wait are tied to
 * the trail, while flight tweens are linked to their flyer and check weak references before
 * touching the trail.
 */
#include "src/commerce/FlyingTrail.h"

#include "platform/di/Container.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RandomSource.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/CommonExtensions.h"
#include "src/screens/UILayers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Orvane::Commerce {

namespace {

// A negative, infinite or unset duration runs as none.
float TrailSeconds(float value)
{
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

struct FlyerPath {
    Platform::Vector3 start;
    Platform::Vector3 control;
};

// A quadratic curve bent towards a screen corner by a randomly turned control point.
FlyerPath MakeFlyerPath(Platform::Vector3 start, Platform::Vector3 target, Platform::RandomSource& random)
{
    // A tenth of the way to the target: from x 100 to x 1100 this gives x 200. Depth is pulled
    // towards zero rather than towards the target's own z.
    Platform::Vector3 middle{start.x + (target.x - start.x) * 0.1f, start.y + (target.y - start.y) * 0.1f,
                             start.z + (0.0f - start.z) * 0.1f};
    const int a = random.Range(-10, 10);
    const int b = random.Range(-1, 1);
    // The second draw picks a multiple of 90 degrees and the first shifts it slightly, so 5 and 1
    // give 95 degrees.
    const float angle = static_cast<float>(a + 90 * b) * std::numbers::pi_v<float> / 180.0f;
    Platform::Vector3 direction;
    if (const float length = middle.Magnitude(); length > 1e-5f)
        direction = middle * (1.0f / length);
    // Turned about the world's up axis.
    direction = {direction.x * std::cos(angle) + direction.z * std::sin(angle), direction.y,
                 -direction.x * std::sin(angle) + direction.z * std::cos(angle)};
    const Platform::Vector3 corner{direction.x > 0.0f ? static_cast<float>(Platform::Screen::Width()) : 0.0f,
                                   direction.y > 0.0f ? static_cast<float>(Platform::Screen::Height()) : 0.0f, 0.0f};
    const float f = 0.3f + 0.5f * random.Value();
    // An axis the direction does not move along sets no bound; with neither the curve is
    // straight, never a point at infinity.
    constexpr float none = std::numeric_limits<float>::infinity();
    // How far to go along the direction to cover the fraction f of the gap to the corner on this
    // axis. With corner 1000, middle 200, f 0.5 and direction 0.8 that is 800 * 0.5 / 0.8 = 500,
    // which moves x by 400, half the gap.
    const float sx = std::abs(direction.x) > 1e-6f ? std::abs((corner.x - middle.x) * f / direction.x) : none;
    const float sy = std::abs(direction.y) > 1e-6f ? std::abs((corner.y - middle.y) * f / direction.y) : none;
    // The smaller distance wins, so neither axis passes its share of the gap.
    float s = std::min(sx, sy);
    if (!std::isfinite(s))
        s = 0.0f;
    return {start, middle + direction * s};
}

Platform::Vector3 FlyerPointAt(const FlyerPath& path, Platform::Vector3 end, float t)
{
    // Quadratic Bezier weights: t 0 gives the start, t 1 exactly the end, and t 0.5 mixes them
    // 0.25, 0.5 and 0.25. The end is a parameter so the curve can follow a target that moves
    // during the flight.
    const float u = 1.0f - t;
    return path.start * (u * u) + path.control * (2.0f * t * u) + end * (t * t);
}

} // namespace

TrailTimings TrailTimings::From(const CountersAnimationConfig* config)
{
    TrailTimings timings;
    // Without a record the defaults stand: one flyer and no durations.
    if (!config)
        return timings;
    timings.walletPlateAnimationDuration = TrailSeconds(config->walletPlateAnimationDurationSecs);
    timings.flyingAnimationFadeOutTime = TrailSeconds(config->flyingAnimationFadeOutTime);
    // Below one flyer nothing would land, so the trail would never end and the counter would
    // stay held.
    timings.maxFlyingItems = std::max(1, config->maxFlyingItems);
    timings.flyingDuration = TrailSeconds(config->flyingDuration);
    timings.flyingFadeOutDelay = TrailSeconds(config->flyingFadeOutDelay);
    timings.timeBetweenFlyersSpawn = TrailSeconds(config->timeBetweenFlyersSpawn);
    return timings;
}

TrailTimings TrailTimings::Read(Config::GameBalanceController* gameBalance)
{
    std::shared_ptr<CountersAnimationConfig> config;
    if (gameBalance)
        config = gameBalance->GetConfig<CountersAnimationConfig>(FirebaseNames::CountersAnimationConfig);
    return From(config.get());
}

FlyingTrail::~FlyingTrail()
{
    // Delayed calls targeting the trail capture a raw pointer to it, so they must be cancelled
    // even when OnDestroy never ran.
    Platform::Tweens::Kill(this);
}

void FlyingTrail::Inject(Platform::Container& container)
{
    _gameBalance = &container.Resolve<Config::GameBalanceController>();
    _layers = &container.Resolve<UILayers>();
    // Optional: tests bind a seeded source so that the paths come out the same on every run.
    _random = container.TryResolve<Platform::RandomSource>();
}

void FlyingTrail::Init(Platform::Node& parent, int itemsNum)
{
    _parent = &parent;
    _timings = TrailTimings::Read(_gameBalance);
    // With a maximum of 10, 50 items give 10 flyers, 3 give 3, and zero or a negative count still
    // gives one.
    _totalObjectsNum = std::max(1, std::min(_timings.maxFlyingItems, itemsNum));
    // Call Init once per trail, since each call adds another pair of handlers.
    _own.push_back(_onLastFlyerDone.Subscribe([this] { Finish(); }));
    _own.push_back(_onFlyerEnd.Subscribe([this](Platform::Node& flyer) { ScheduleDestroy(flyer); }));
}

void FlyingTrail::SetupPath(Platform::Vector3 startPoint, Platform::RectTransform& end, float startPointRadius)
{
    _startPoint = startPoint;
    // Read again on every flight update, so the rectangle must outlive the flight.
    _end = &end;
    _startPointRadius = startPointRadius;
}

void FlyingTrail::Fly()
{
    // With 0.1 s between flyers, they spawn at 0, 0.1 and 0.2 s. The first one spawns inside this
    // call, so handlers should be subscribed before Fly.
    for (int k = 0; k < _totalObjectsNum; ++k) {
        const float delay = static_cast<float>(k) * _timings.timeBetweenFlyersSpawn;
        if (delay <= 0.0f)
            SpawnFlyer(k);
        else
            Platform::Tweens::DelayedCall(delay, [this, k] { SpawnFlyer(k); }).SetTarget(this);
    }
}

void FlyingTrail::SpawnFlyer(int index)
{
    if (!_layers || !_end)
        return;
    Platform::Node* flyer = nullptr;
    try {
        flyer = &Platform::TemplateRegistry::Shared().Instantiate(_flyerTemplate, &_layers->AnimationLayer());
    } catch (const std::exception& exception) {
        Vessik::LogError("Unable to create a flyer from " + _flyerTemplate + ": " + exception.what(), LogChannel);
    }
    // Only the first and last index carry done events, so a failure in between is just skipped.
    // With a single flyer, index 0 raises both.
    if (!flyer) {
        // Nothing may stay waiting for a landing that cannot come.
        if (index == 0)
            _onFirstFlyerDone.Invoke();
        if (index + 1 == _totalObjectsNum)
            _onLastFlyerDone.Invoke();
        return;
    }
    _flyers.push_back(flyer->Weak());
    Platform::RandomSource& random = _random ? *_random : Platform::RandomSource::Shared();
    const Platform::Vector2 scatter = random.InsideUnitCircle() * _startPointRadius;
    flyer->Transform().SetPosition({_startPoint.x + scatter.x, _startPoint.y + scatter.y, 0.0f});
    // Takes the position after scattering, so the curve begins where the flyer appears.
    const FlyerPath path =
        MakeFlyerPath(flyer->Transform().Position(), CommonExtensions::GetRectTransformCenter(*_end), random);

    // Decided at spawn time: a handler added after this point is not told about this flyer.
    const bool announceStart = _onFlyerStart.HasHandlers();
    // The flyer is created under the animation layer, not under the trail, so its tween may still
    // run once the trail is gone.
    Platform::Weak<Platform::Component> self = Weak();
    Platform::Weak<Platform::Node> flyerRef = flyer->Weak();
    Platform::Tweens::Virtual(0.0f, 1.0f, _timings.flyingDuration,
                              [this, self, flyerRef, path](float t) {
                                  Platform::Node* node = flyerRef.Get();
                                  if (!self || !node)
                                      return;
                                  Platform::Vector3 end = CommonExtensions::GetRectTransformCenter(*_end);
                                  end.z = 0.0f;
                                  node->Transform().SetPosition(FlyerPointAt(path, end, t));
                              })
        .SetEase(Platform::Ease::InOutQuad)
        .SetLink(*flyer)
        .OnStart([this, self, flyerRef, announceStart] {
            if (announceStart && self && flyerRef)
                _onFlyerStart.Invoke(*flyerRef.Get());
        })
        .OnComplete([this, self, flyerRef, index] {
            if (!self)
                return;
            if (index == 0)
                _onFirstFlyerDone.Invoke();
            // All flyers share one duration and spawn in index order, so the highest index stands
            // for the last landing.
            if (index + 1 == _totalObjectsNum)
                _onLastFlyerDone.Invoke();
            if (Platform::Node* node = flyerRef.Get())
                _onFlyerEnd.Invoke(*node);
        });
}

void FlyingTrail::ScheduleDestroy(Platform::Node& flyer)
{
    Platform::Weak<Platform::Node> flyerRef = flyer.Weak();
    // Linked to the flyer instead of the trail, so ending the trail's own tweens does not cancel
    // it.
    Platform::Tweens::DelayedCall(FlyerDestroyDelay, [flyerRef] {
        if (Platform::Node* node = flyerRef.Get())
            node->Destroy();
    }).SetLink(flyer);
}

void FlyingTrail::Finish()
{
    if (_finishing)
        return;
    _finishing = true;
    // Listeners run while the trail and any remaining flyers still exist; destroying the trail
    // comes last.
    auto done = [this] {
        _onComplete.Invoke();
        _cleanAction.Invoke();
        DestroyFlyers();
        Destroy();
    };
    // An inactive or absent parent skips the wait. Destroying the trail during the wait cancels
    // the call, and completion is then not announced.
    if (_parent && _parent->ActiveInHierarchy() && _timings.flyingFadeOutDelay > 0.0f)
        Platform::Tweens::DelayedCall(_timings.flyingFadeOutDelay, done).SetTarget(this);
    else
        done();
}

void FlyingTrail::OnDestroy()
{
    Platform::Tweens::Kill(this);
    _own.clear();
    DestroyFlyers();
}

void FlyingTrail::DestroyFlyers()
{
    // Flyers already removed after landing read as null here.
    for (const auto& flyer : _flyers)
        if (Platform::Node* node = flyer.Get())
            node->Destroy();
    // Both Finish and OnDestroy come through here; the emptied list makes a second pass do
    // nothing.
    _flyers.clear();
}

} // namespace Orvane::Commerce
