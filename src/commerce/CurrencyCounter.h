#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/commerce/CurrencyType.h"

#include <string_view>

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Platform

namespace Orvane {
class BaseScreen;
} // namespace Orvane

namespace Orvane::UI {
class ScaleAnimation;
} // namespace Orvane::UI

namespace Orvane::Commerce {

class CurrencyCounterManager;
class ICountersManager;

// One coin counter on screen: the number its currency's manager computes, shown or hidden and
// made tappable as the manager decides. Screens carry local ones; the global one belongs to
// the counters manager.
class CurrencyCounter : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "CurrencyCounter";

    // What the counter template wires up.
    struct Elements {
        Platform::CanvasGroup* canvasGroup = nullptr;
        Platform::Text* displayText = nullptr;
        Platform::Image* currencyIcon = nullptr;
        Platform::Button* clickArea = nullptr;
        Platform::RectTransform* rewardAnimationTarget = nullptr;
        UI::ScaleAnimation* scaleAnimation = nullptr;
        bool hideWhenAnyGlobalCounterIsVisible = false;
    };

    ~CurrencyCounter() override;

    void SetElements(const Elements& elements) { _elements = elements; }
    // The currency the template is made for (before the counter is first enabled).
    void SetSerializedCurrencyType(CurrencyType currencyType) { _currencyType = currencyType; }

    void SetCurrencyType(CurrencyType currencyType);
    CurrencyType GetCurrencyType() const { return _currencyType; }
    void SetIsGlobal(bool isGlobal) { _isGlobal = isGlobal; }
    bool IsGlobal() const { return _isGlobal; }
    bool HideWhenAnyGlobalCounterIsVisible() const { return _elements.hideWhenAnyGlobalCounterIsVisible; }
    void SetHideWhenAnyGlobalCounterIsVisible(bool value) { _elements.hideWhenAnyGlobalCounterIsVisible = value; }

    bool IsVisible() const;
    void ManagerShow();
    void ManagerHide();
    // The pulse at every landing coin.
    void ScaleAnimation();
    bool Interactable() const;
    void SetInteractable(bool interactable);
    // Where flying coins land; the counter itself when the template names nothing.
    Platform::RectTransform& RewardAnimationTarget() const;
    BaseScreen* Screen() const { return _screen; }
    CurrencyCounterManager* BoundManager() const { return _manager; }
    Platform::Text* DisplayText() const { return _elements.displayText; }
    // Forgets the manager without unregistering: the manager is going away.
    void ReleaseManager();

    Platform::Event<>& OnCounterVisibilityChanged() { return _onCounterVisibilityChanged; }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual bool ActionIsAvailable() const = 0;
    virtual void UpdateCounterElements() = 0;
    virtual void ClickAction() = 0;

    const Elements& GetElements() const { return _elements; }

private:
    // Binds to the currency's manager when there is one and the currency has its settings.
    bool TryBind();
    void ApplyCurrency();
    void RefreshText();
    void OnClick();

    Elements _elements;
    CurrencyType _currencyType = CurrencyType::Coins;
    ICountersManager* _countersManager = nullptr;
    CurrencyCounterManager* _manager = nullptr;
    BaseScreen* _screen = nullptr;
    bool _isGlobal = false;
    bool _registered = false;
    Platform::Subscription _displayValueChanged;
    Platform::Subscription _interactivityChanged;
    Platform::Subscription _click;
    Platform::Event<> _onCounterVisibilityChanged;
};

} // namespace Orvane::Commerce
