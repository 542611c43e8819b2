/*
 * Declares the component behind the free-coins card, its states and the set of node pointers it
 * works on. Whoever builds the card supplies the views and the placement id before the component
 * wakes; the services come from the container through Inject. After that the component's own loop
 * keeps the state current, and UpdateState can also be called directly for an immediate check.
 */
#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace Platform {
class Button;
class Container;
class Node;
class TemplateRegistry;
class Text;
} // namespace Platform
namespace Orvane {
class IScreenManager;
}
namespace Orvane::Engagement {
class IAdManager;
class Placement;
} // namespace Orvane::Engagement
namespace Orvane::UI {
class LimitCounter;
}

namespace Orvane::Commerce {

class Product;

// Coins for a rewarded video: shows the reward and today's views while a video can be watched,
// a loader while the ad service is not up, "coming soon" otherwise.
class FreeCoinsView : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "FreeCoinsView";
    static constexpr std::string_view TemplatePath = "Store/FreeCoinsView";
    static constexpr std::string_view NoAdsPopupType = "NoAdsPopup";
    // None is the value before the first SetState, so that first call differs from it and is
    // applied to the nodes.
    enum class State : int { None = 0, Loader = 1, Unavailable = 2, Ready = 3 };

    // Plain pointers into the card's own node tree, not owned here. Each may be null, and the view
    // tests it before use.
    struct Views {
        UI::LimitCounter* limitCounter = nullptr;
        Platform::Text* rewardField = nullptr;
        Platform::Button* showButton = nullptr;
        Platform::Node* comingSoonLabel = nullptr;
        Platform::Node* rewardContainer = nullptr;
        Platform::Node* limitContainer = nullptr;
        Platform::Node* loader = nullptr;
    };

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetPlacementId(std::string placementId) { _placementId = std::move(placementId); }
    void SetViews(Views views) { _views = views; }
    const Views& GetViews() const { return _views; }
    State CurrentState() const { return _state; }
    // For a view without the app's product loader.
    void SetProductLookup(std::function<const Product*(const std::string& sku)> findProduct)
    {
        // Inject overwrites this when the container has a product loader, so set it after
        // injection.
        _findProduct = std::move(findProduct);
    }

    void UpdateState();
    void OnShowButtonClicked();

    static void RegisterTemplates(Platform::TemplateRegistry& templates);

private:
    State Evaluate() const;
    void SetState(State state);
    void ShowRewardAndViews();
    void StartLoop();
    Platform::Task<> StateLoop(Platform::CancellationToken token);

    std::string _placementId = "FreeCoins1";
    Views _views;
    // Belongs to the ad manager and is fetched in Start. While it is null the loop does not run
    // and the view cannot be Ready.
    const Engagement::Placement* _placement = nullptr;
    State _state = State::None;
    bool _started = false;
    IScreenManager* _screenManager = nullptr;
    std::function<const Product*(const std::string& sku)> _findProduct;
    Engagement::IAdManager* _adManager = nullptr;
    Platform::Subscription _click;
    // Two sources because they end at different times: this one is cancelled on each disable and
    // replaced on the next start, while the one below is cancelled once, in OnDestroy. A video
    // that finishes while the card is merely disabled can thus still update it.
    Platform::CancellationTokenSource _loop;
    Platform::CancellationTokenSource _destroyed;
};

} // namespace Orvane::Commerce
