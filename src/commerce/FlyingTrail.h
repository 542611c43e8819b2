#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector3.h"
#include "src/core/config/records/CountersAnimationConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class RandomSource;
} // namespace Platform

namespace Orvane {
class UILayers;
namespace Config {
class GameBalanceController;
} // namespace Config
} // namespace Orvane

namespace Orvane::Commerce {

// The timings of one trail, read from "counters_animation_config" and made safe to run: no
// negative or unset duration, at least one flyer.
struct TrailTimings {
    float walletPlateAnimationDuration = 0.0f;
    float flyingAnimationFadeOutTime = 0.0f;
    int maxFlyingItems = 1;
    float flyingDuration = 0.0f;
    float flyingFadeOutDelay = 0.0f;
    float timeBetweenFlyersSpawn = 0.0f;

    static TrailTimings From(const CountersAnimationConfig* config);
    // The record as game balance gives it now (every use reads it again).
    static TrailTimings Read(Config::GameBalanceController* gameBalance);
};

// Coin-like flyers that travel, one after another, along curved paths from a start point to a
// target rectangle. Added to the target's object for one trail and gone when the trail ends.
class FlyingTrail : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "FlyingTrail";
    // A landed flyer stays this long before it goes.
    static constexpr float FlyerDestroyDelay = 0.15f;

    ~FlyingTrail() override;

    int TotalObjectsNum() const { return _totalObjectsNum; }
    const std::vector<Platform::Weak<Platform::Node>>& Flyers() const { return _flyers; }

    Platform::Event<Platform::Node&>& OnFlyerStart() { return _onFlyerStart; }
    Platform::Event<>& OnFirstFlyerDone() { return _onFirstFlyerDone; }
    Platform::Event<>& OnLastFlyerDone() { return _onLastFlyerDone; }
    Platform::Event<>& OnComplete() { return _onComplete; }
    Platform::Event<>& CleanAction() { return _cleanAction; }
    Platform::Event<Platform::Node&>& OnFlyerEnd() { return _onFlyerEnd; }

    void Inject(Platform::Container& container) override;
    virtual void Init(Platform::Node& parent, int itemsNum);
    void SetupPath(Platform::Vector3 startPoint, Platform::RectTransform& end, float startPointRadius);
    void Fly();

    void OnDestroy() override;

protected:
    void SetFlyerTemplate(std::string path) { _flyerTemplate = std::move(path); }
    const TrailTimings& Timings() const { return _timings; }
    void ScheduleDestroy(Platform::Node& flyer);

private:
    void SpawnFlyer(int index);
    void Finish();
    // The trail's component may never have woken (its object inactive), so it cleans up itself.
    void DestroyFlyers();

    Config::GameBalanceController* _gameBalance = nullptr;
    UILayers* _layers = nullptr;
    Platform::RandomSource* _random = nullptr;
    std::string _flyerTemplate;
    std::vector<Platform::Weak<Platform::Node>> _flyers;
    Platform::Node* _parent = nullptr;
    Platform::Vector3 _startPoint;
    Platform::RectTransform* _end = nullptr;
    float _startPointRadius = 0.0f;
    int _totalObjectsNum = 0;
    TrailTimings _timings;
    bool _finishing = false;
    std::vector<Platform::Subscription> _own;
    Platform::Event<Platform::Node&> _onFlyerStart;
    Platform::Event<> _onFirstFlyerDone;
    Platform::Event<> _onLastFlyerDone;
    Platform::Event<> _onComplete;
    Platform::Event<> _cleanAction;
    Platform::Event<Platform::Node&> _onFlyerEnd;
};

// Adds a trail of type T to the node; the counter managers keep it as their trail type.
using TrailType = FlyingTrail& (*)(Platform::Node& node);
template <class T>
FlyingTrail& AddTrail(Platform::Node& node)
{
    return node.AddComponent<T>();
}

} // namespace Orvane::Commerce
