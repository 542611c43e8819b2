/*
 * Declares the component that ties a button to a rewarded-video placement. The id and the button
 * have to be set before the lifecycle calls that read them, and two token sources separate the end
 * of one loop from the end of the component.
 */
#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"

#include <string>

namespace Platform {
class Button;
class Container;
} // namespace Platform
namespace Orvane::Engagement {
class IAdManager;
class Placement;
} // namespace Orvane::Engagement

namespace Orvane::Commerce {

// A button for a rewarded video, shown exactly while its placement may be shown.
class FreeCoinsButtonController : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Has an effect only before Start, which looks the placement up once.
    void SetPlacementId(std::string placementId) { _placementId = std::move(placementId); }
    // Needed before Awake, which subscribes to the click and does nothing without a button.
    void SetButton(Platform::Button* button) { _button = button; }
    // Whether the once-a-second check runs.
    bool IsLooping() const { return _looping; }

    void UpdateButton();
    void ShowAd();

private:
    void StartLoop();
    Platform::Task<> Loop(Platform::CancellationToken token);

    std::string _placementId = "FreeCoins1";
    Platform::Button* _button = nullptr;
    // Null until Start, and after it if no placement was found.
    const Engagement::Placement* _placement = nullptr;
    Engagement::IAdManager* _adManager = nullptr;
    bool _started = false;
    bool _looping = false;
    Platform::Subscription _click;
    Platform::CancellationTokenSource _loop;
    Platform::CancellationTokenSource _destroyed;
};

} // namespace Orvane::Commerce
