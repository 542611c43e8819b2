/*
 * Declares the abstract base that a currency's own manager derives from. The subclass names its
 * currency and implements the refresh of the number, with SetDisplayValue and ModificationsSum as
 * its tools. After construction come Inject and then Subscribe; from then on counters register
 * themselves, screens file requests, and listeners follow the outcome through the events. Screens
 * and counters are held by plain pointers and are not owned, with weak references beside the
 * screens to tell whether they still live.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Vector3.h"
#include "src/commerce/CounterInteractivity.h"
#include "src/commerce/CurrencyType.h"
#include "src/commerce/FlyingTrail.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Container;
class Node;
} // namespace Platform

namespace Orvane {
class BaseScreen;
class IScreenManager;
class UILayers;
namespace Config {
class GameBalanceController;
} // namespace Config
} // namespace Orvane

namespace Orvane::Commerce {

class CurrencyCounter;
class CurrencyCounterManagerTrailAnimation;

// One currency's counters: the number they show, which of them is visible over the screen
// stack, whether they react to taps, and the count, spend and trail animations.
class CurrencyCounterManager {
public:
    // How long the main counter stays in front after the spend count has finished, before the
    // screen stack decides again.
    static constexpr float SpendHoldSeconds = 1.0f;

    CurrencyCounterManager(CurrencyCounter& mainCounter, TrailType trailType, Platform::Container& container);
    // Defined in the .cpp, where the trail animation's type is complete, as the unique_ptr member
    // requires.
    virtual ~CurrencyCounterManager();
    // Callbacks and tweens capture this, so a copied manager would not be the one they act on.
    CurrencyCounterManager(const CurrencyCounterManager&) = delete;
    CurrencyCounterManager& operator=(const CurrencyCounterManager&) = delete;

    virtual CurrencyType GetCurrencyType() const = 0;
    virtual std::string LogChannel() const;
    virtual bool DisplayValueIsInfinity() const { return false; }
    // A killed count never completes, so its `onCompleted` is dropped.
    virtual void UpdateDisplayValue(bool animateCounterValue, std::function<void()> onCompleted) = 0;

    virtual void Inject(Platform::Container& container);
    // Follows the regular screen stack.
    void Subscribe();

    const std::string& DisplayValue() const { return _displayValue; }
    Platform::Event<>& OnDisplayValueChanged() { return _onDisplayValueChanged; }
    Platform::Event<>& OnAddCurrencyAnimationCompleted() { return _onAddCurrencyAnimationCompleted; }
    Platform::Event<>& OnMainCounterOnFrontLayerVisibilityChanged()
    {
        return _onMainCounterOnFrontLayerVisibilityChanged;
    }
    Platform::Event<>& OnMainCounterVisibilityChanged() { return _onMainCounterVisibilityChanged; }
    Platform::Event<>& OnInteractivityChanged() { return _onInteractivityChanged; }

    CounterInteractivity Interactivity() const { return _interactivity; }
    bool HideMainCountersOnDefaultLayer() const { return _hideMainCountersOnDefaultLayer; }
    void SetHideMainCountersOnDefaultLayer(bool value);
    bool IsMainCounterVisible() const { return _isMainCounterVisible; }
    // Only stores the flag. Local counters take it into account at the next visibility update.
    void SetAnyMainCounterVisible(bool value) { _anyMainCounterVisible = value; }
    bool MainCounterIsVisibleOnFrontLayer() const;
    bool IsRequestedForAnimation() const { return _requestedForAnimation; }

    void CurrencyCounterSelfRegister(CurrencyCounter& counter);
    void CurrencyCounterSelfUnregister(CurrencyCounter& counter);
    // The request stays until it is withdrawn or the screen is destroyed.
    void RequestGlobalCounter(BaseScreen& screen, bool enabled);
    void RequestInteractivity(BaseScreen& screen, CounterInteractivity interactivity);
    CounterInteractivity GetRequestedInteractivity(const BaseScreen& screen) const;

    // The link serves only as a key that tells owners apart and is not dereferenced. The same link
    // must be passed to ResetModifiedDisplayValue to remove the amount.
    void ModifyDisplayValue(int amount, const void* modifierLink, bool updateDisplayValue);
    // True when the owner had a modification.
    bool ResetModifiedDisplayValue(const void* modifierLink, bool updateDisplayValue);
    void AnimateTrail(int amount, Platform::Vector3 startPosition, bool isNeedAnimateSpend,
                      std::function<void()> onComplete);
    void AnimateSpend();

    float DisplayValueAnimationDuration();
    Platform::Node& FrontLayer() const;
    Platform::Node& DefaultLayer() const;
    CurrencyCounter& MainCounter() const { return _mainCounter; }
    CurrencyCounterManagerTrailAnimation& TrailAnimation() const { return *_trailAnimation; }
    const std::vector<CurrencyCounter*>& LocalCounters() const { return _localCounters; }

    // May be called at any time to re-evaluate the stack; when only transparent screens without
    // counters are found, the shown state stays as it is.
    void UpdateCountersVisibility();

protected:
    void SetDisplayValue(std::string value);
    int ModificationsSum() const;
    Config::GameBalanceController* GameBalance() const { return _gameBalance; }

private:
    // One screen's request, used by both lists. The interactivity field has a meaning only in
    // _screensWithInteractivity.
    struct ScreenEntry {
        // Used for identity only; it may dangle once the screen is destroyed, so alive has to be
        // consulted.
        const BaseScreen* screen = nullptr;
        Platform::Weak<Platform::Component> alive;
        CounterInteractivity interactivity = CounterInteractivity::Interactable;
    };

    void SetInteractivity(CounterInteractivity value);
    void SetIsMainCounterVisible(bool value);
    void SetMainCounterVisibilityAndLayer(bool visible, bool isFrontLayer);
    void ApplyMainCounterVisibility();
    void HideEverything();
    void ShowLocalCountersOf(const BaseScreen* screen);
    void UpdateInteractivity();
    bool IsInGlobalSet(const BaseScreen& screen) const;
    const ScreenEntry* FindInteractivity(const BaseScreen& screen) const;
    void ReleaseSpendIfScreenLeft();

    CurrencyCounter& _mainCounter;
    TrailType _trailType;
    std::unique_ptr<CurrencyCounterManagerTrailAnimation> _trailAnimation;
    IScreenManager* _screenManager = nullptr;
    UILayers* _layers = nullptr;
    Config::GameBalanceController* _gameBalance = nullptr;

    std::string _displayValue;
    bool _anyMainCounterVisible = false;
    CounterInteractivity _interactivity = CounterInteractivity::Interactable;
    bool _hideMainCountersOnDefaultLayer = false;
    bool _isMainCounterVisible = false;
    // What the stack walk asked for, kept apart from what is shown so that a change of the hide
    // option can be applied later.
    bool _requestedMainCounterVisibility = false;
    // Not owned. A counter has to unregister before it is destroyed, because each visibility
    // update calls into every entry.
    std::vector<CurrencyCounter*> _localCounters;
    std::vector<ScreenEntry> _screensWithGlobalCounter;
    // A screen missing from this list counts as Interactable.
    std::vector<ScreenEntry> _screensWithInteractivity;
    // Set while a trail or a spend runs, and overrides both the visibility walk and the
    // interactivity requests.
    bool _requestedForAnimation = false;
    // Marks that a spend is in progress, which lets ReleaseSpendIfScreenLeft end it early.
    bool _spendAnimationRecorded = false;
    Platform::Weak<Platform::Component> _spendAnimationScreen;
    const BaseScreen* _spendAnimationScreenKey = nullptr;
    // Pending amount per owner. Totals that reach 0 are erased, so a present key means a nonzero
    // amount.
    std::map<const void*, int> _modifications;

    Platform::Subscription _stackChanged;
    Platform::Event<> _onDisplayValueChanged;
    Platform::Event<> _onAddCurrencyAnimationCompleted;
    Platform::Event<> _onMainCounterOnFrontLayerVisibilityChanged;
    Platform::Event<> _onMainCounterVisibilityChanged;
    Platform::Event<> _onInteractivityChanged;
};

// The C#-style text of a flag value ("BlockScreenChanges, Inherit").
std::string CounterInteractivityText(CounterInteractivity value);

} // namespace Orvane::Commerce
