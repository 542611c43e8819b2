/*
 * Picks which of a currency's counters is seen, and how far taps are blocked, by walking the
 * screen stack from the top down. Stack changes, counter registration, screen requests and
 * animations lead to UpdateCountersVisibility, which places the main counter, then the local ones,
 * and in its deciding branches ends with UpdateInteractivity. A running animation overrides the
 * walk: while _requestedForAnimation is set, the main counter stays on the front layer and
 * everything is blocked. Inject has to come before Subscribe, because without a screen manager
 * there is nothing to follow.
 */
#include "src/commerce/CurrencyCounterManager.h"

#include "platform/scene/RectTransform.h"
#include "platform/di/Container.h"
#include "platform/tween/Tweens.h"
#include "src/commerce/CurrenciesSettings.h"
#include "src/commerce/CurrencyCounter.h"
#include "src/commerce/CurrencyCounterManagerTrailAnimation.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/PopupScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"

#include <algorithm>
#include <utility>

namespace Orvane::Commerce {

namespace {

bool IsScreenGone(const Platform::Weak<Platform::Component>& alive)
{
    Platform::Component* component = alive.Get();
    return !component || component->IsDestroyed();
}

bool IsPopupScreen(const BaseScreen& screen)
{
    return dynamic_cast<const PopupScreen*>(&screen) != nullptr;
}

} // namespace

// Turns a flag set into text for the log. Zero gives "Interactable"; BlockScreenChanges together
// with Inherit is collected as Inherit, BlockScreenChanges and then joined backwards into
// "BlockScreenChanges, Inherit".
std::string CounterInteractivityText(CounterInteractivity value)
{
    // Highest flags first, listed lowest first, as the enumeration's own text would read.
    static const std::vector<std::pair<CounterInteractivity, const char*>> names{
        {CounterInteractivity::Inherit, "Inherit"},
        {CounterInteractivity::BlockAll, "BlockAll"},
        {CounterInteractivity::BlockCountersPanel, "BlockCountersPanel"},
        {CounterInteractivity::BlockScreenChanges, "BlockScreenChanges"},
    };
    auto bits = static_cast<std::uint32_t>(value);
    if (bits == 0)
        return "Interactable";
    std::vector<const char*> parts;
    for (const auto& [flag, name] : names) {
        const auto flagBits = static_cast<std::uint32_t>(flag);
        // A name counts only when all its bits are still unclaimed. Clearing them afterwards keeps
        // a flag already covered by an earlier entry from being listed again.
        if ((bits & flagBits) == flagBits) {
            parts.push_back(name);
            bits &= ~flagBits;
        }
    }
    // Bits left over have no name, so the whole original value is printed as a decimal number
    // instead of a partial list.
    if (bits != 0)
        return std::to_string(static_cast<std::uint32_t>(value));
    std::string text;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        text += (text.empty() ? "" : ", ") + std::string(*it);
    return text;
}

CurrencyCounterManager::CurrencyCounterManager(CurrencyCounter& mainCounter, TrailType trailType,
                                               Platform::Container& container)
    : _mainCounter(mainCounter), _trailType(trailType)
{
    // Hiding the counter matches the initial false of _isMainCounterVisible, so the first real
    // show counts as a change and raises the event.
    _mainCounter.ManagerHide();
    _trailAnimation = std::make_unique<CurrencyCounterManagerTrailAnimation>(mainCounter, trailType);
    // Only the trail animation is injected here. The manager's own Inject is virtual, and a call
    // from this constructor would not reach a subclass override, so the manager's pointers stay
    // null until Inject is called from outside.
    _trailAnimation->Inject(container);
}

CurrencyCounterManager::~CurrencyCounterManager()
{
    // The delayed call in AnimateSpend captures this and has it as its target; killing by target
    // keeps it from running on a destroyed manager.
    Platform::Tweens::Kill(this);
}

std::string CurrencyCounterManager::LogChannel() const
{
    return "CurrencyCounterManager_" + std::string(CurrencyTypeName(GetCurrencyType()));
}

void CurrencyCounterManager::Inject(Platform::Container& container)
{
    _screenManager = &container.Resolve<ScreenManager>();
    _layers = &container.Resolve<UILayers>();
    _gameBalance = &container.Resolve<Config::GameBalanceController>();
}

void CurrencyCounterManager::Subscribe()
{
    // Without an earlier Inject the pointer is null and no subscription is made, so later stack
    // changes would go unnoticed.
    if (_screenManager)
        _stackChanged = _screenManager->OnScreensStackChanged().Subscribe([this] { UpdateCountersVisibility(); });
}

void CurrencyCounterManager::SetDisplayValue(std::string value)
{
    _displayValue = std::move(value);
}

// Adds up the pending amounts of all owners: +30 from one and -10 from another give 20, and no
// owners give 0.
int CurrencyCounterManager::ModificationsSum() const
{
    int sum = 0;
    for (const auto& [owner, amount] : _modifications)
        sum += amount;
    return sum;
}

void CurrencyCounterManager::SetHideMainCountersOnDefaultLayer(bool value)
{
    if (value == _hideMainCountersOnDefaultLayer)
        return;
    _hideMainCountersOnDefaultLayer = value;
    // Reapplies the last requested visibility under the new setting, without walking the screen
    // stack again.
    ApplyMainCounterVisibility();
}

// Tests the requested visibility, not the shown one. The two agree on the front layer, because the
// hide option affects only the default layer.
bool CurrencyCounterManager::MainCounterIsVisibleOnFrontLayer() const
{
    return _layers && _mainCounter.GetNode().Parent() == &_layers->CountersFrontLayer() &&
           _requestedMainCounterVisibility;
}

Platform::Node& CurrencyCounterManager::FrontLayer() const
{
    // Needs Inject to have run: _layers is dereferenced without a check here and in DefaultLayer.
    return _layers->CountersFrontLayer();
}

Platform::Node& CurrencyCounterManager::DefaultLayer() const
{
    return _layers->CountersDefaultLayer();
}

float CurrencyCounterManager::DisplayValueAnimationDuration()
{
    return TrailTimings::Read(_gameBalance).walletPlateAnimationDuration;
}

void CurrencyCounterManager::SetInteractivity(CounterInteractivity value)
{
    if (value == _interactivity)
        return;
    // Stored before the event is raised, because handlers read the new value back;
    // DefaultCurrencyCounter does so through Interactivity().
    _interactivity = value;
    _onInteractivityChanged.Invoke();
}

void CurrencyCounterManager::SetIsMainCounterVisible(bool value)
{
    if (value == _isMainCounterVisible)
        return;
    _isMainCounterVisible = value;
    _onMainCounterVisibilityChanged.Invoke();
}

void CurrencyCounterManager::CurrencyCounterSelfRegister(CurrencyCounter& counter)
{
    // The main counter is placed by SetMainCounterVisibilityAndLayer and must not enter the local
    // list, where ShowLocalCountersOf would hide it again.
    if (&counter == &_mainCounter)
        return;
    // Registering twice adds no second entry, but visibility is still refreshed.
    if (std::find(_localCounters.begin(), _localCounters.end(), &counter) == _localCounters.end())
        _localCounters.push_back(&counter);
    UpdateCountersVisibility();
}

void CurrencyCounterManager::CurrencyCounterSelfUnregister(CurrencyCounter& counter)
{
    if (&counter == &_mainCounter)
        return;
    std::erase(_localCounters, &counter);
    UpdateCountersVisibility();
}

void CurrencyCounterManager::RequestGlobalCounter(BaseScreen& screen, bool enabled)
{
    const auto found = std::find_if(_screensWithGlobalCounter.begin(), _screensWithGlobalCounter.end(),
                                    [&screen](const ScreenEntry& entry) { return entry.screen == &screen; });
    // Returns when the list already agrees with the request: enabling a listed screen or disabling
    // an unlisted one. Past this point, disabling implies that found is valid, which the erase
    // below relies on.
    if (enabled == (found != _screensWithGlobalCounter.end()))
        return;
    if (enabled)
        _screensWithGlobalCounter.push_back({&screen, screen.Weak(), CounterInteractivity::Interactable});
    else
        _screensWithGlobalCounter.erase(found);
    UpdateCountersVisibility();
}

const CurrencyCounterManager::ScreenEntry* CurrencyCounterManager::FindInteractivity(const BaseScreen& screen) const
{
    // The weak reference is checked along with the address, since a new screen may be allocated
    // where a destroyed one used to be.
    for (const ScreenEntry& entry : _screensWithInteractivity)
        if (entry.screen == &screen && !IsScreenGone(entry.alive))
            return &entry;
    return nullptr;
}

// Records how far a screen wants the counters blocked. Interactable is the default and is stored
// as no entry at all, so requesting it removes the screen's entry.
void CurrencyCounterManager::RequestInteractivity(BaseScreen& screen, CounterInteractivity interactivity)
{
    // Inherit means that the screen below decides, so it cannot be mixed with flags of its own. A
    // mixed value is logged and reduced to plain Inherit.
    if (HasFlag(interactivity, CounterInteractivity::Inherit) && interactivity != CounterInteractivity::Inherit) {
        Vessik::LogError("Inherit in combination with other flags is not supported. Other flags will be ignored. "
                         "Passed flags: " +
                             CounterInteractivityText(interactivity),
                         LogChannel());
        interactivity = CounterInteractivity::Inherit;
    }
    const auto found = std::find_if(_screensWithInteractivity.begin(), _screensWithInteractivity.end(),
                                    [&screen](const ScreenEntry& entry) { return entry.screen == &screen; });
    if (interactivity == CounterInteractivity::Interactable) {
        if (found == _screensWithInteractivity.end())
            return;
        _screensWithInteractivity.erase(found);
        UpdateInteractivity();
        return;
    }
    if (found != _screensWithInteractivity.end()) {
        if (found->interactivity == interactivity)
            return;
        found->interactivity = interactivity;
    } else {
        _screensWithInteractivity.push_back({&screen, screen.Weak(), interactivity});
    }
    UpdateInteractivity();
}

// Gives the screen's own request as stored. Inherit comes back as Inherit and is not resolved
// against the screens below.
CounterInteractivity CurrencyCounterManager::GetRequestedInteractivity(const BaseScreen& screen) const
{
    const ScreenEntry* entry = FindInteractivity(screen);
    return entry ? entry->interactivity : CounterInteractivity::Interactable;
}

void CurrencyCounterManager::ModifyDisplayValue(int amount, const void* modifierLink, bool updateDisplayValue)
{
    // Amounts of one owner accumulate, starting from 0 for a new key. After +50 and then -50 the
    // total is 0 and the entry is erased, so a later ResetModifiedDisplayValue for that owner
    // returns false.
    const int total = (_modifications[modifierLink] += amount);
    if (total == 0)
        _modifications.erase(modifierLink);
    if (updateDisplayValue)
        UpdateDisplayValue(false, nullptr);
}

bool CurrencyCounterManager::ResetModifiedDisplayValue(const void* modifierLink, bool updateDisplayValue)
{
    const bool removed = _modifications.erase(modifierLink) > 0;
    if (removed && updateDisplayValue)
        UpdateDisplayValue(false, nullptr);
    return removed;
}

void CurrencyCounterManager::AnimateTrail(int amount, Platform::Vector3 startPosition, bool isNeedAnimateSpend,
                                          std::function<void()> onComplete)
{
    // The flag has to be set before UpdateCountersVisibility, which then moves the main counter to
    // the front layer, so the counter is in place before the trail is aimed at it.
    _requestedForAnimation = true;
    SetInteractivity(CounterInteractivity::BlockAll);
    UpdateCountersVisibility();
    _trailAnimation->AnimateTrail(amount, startPosition, isNeedAnimateSpend,
                                  [this, onComplete = std::move(onComplete)] {
                                      // Cleared before the refresh; otherwise
                                      // UpdateCountersVisibility would take its animation branch
                                      // again and leave the counter in front. The event and the
                                      // caller's callback come last and see the settled state.
                                      _requestedForAnimation = false;
                                      UpdateCountersVisibility();
                                      _onAddCurrencyAnimationCompleted.Invoke();
                                      if (onComplete)
                                          onComplete();
                                  });
}

// Brings the main counter to the front, counts the number down to its new value, holds it for
// SpendHoldSeconds and then returns control to the screen stack. The top screen is remembered so
// that leaving it can end the animation early.
void CurrencyCounterManager::AnimateSpend()
{
    _requestedForAnimation = true;
    BaseScreen* top = _screenManager ? _screenManager->GetTopScreen() : nullptr;
    _spendAnimationRecorded = true;
    _spendAnimationScreenKey = top;
    _spendAnimationScreen = top ? top->Weak() : Platform::Weak<Platform::Component>();
    SetInteractivity(CounterInteractivity::BlockAll);
    UpdateCountersVisibility();
    UpdateDisplayValue(true, [this] {
        Platform::Tweens::DelayedCall(SpendHoldSeconds,
                                      [this] {
                                          // ReleaseSpendIfScreenLeft may already have ended this
                                          // spend, in which case there is nothing left to undo.
                                          if (!_spendAnimationRecorded)
                                              return;
                                          _spendAnimationRecorded = false;
                                          _spendAnimationScreenKey = nullptr;
                                          _requestedForAnimation = false;
                                          UpdateCountersVisibility();
                                      })
            .SetUpdate(true)
            .SetTarget(this);
    });
}

// Ends a spend once its screen is destroyed, out of the stack or not visible. This matters because
// a killed count never reports completion, and the counter would otherwise stay in front. With no
// spend recorded it does nothing, so a trail on its own keeps the flag until it completes.
void CurrencyCounterManager::ReleaseSpendIfScreenLeft()
{
    if (!_spendAnimationRecorded)
        return;
    auto* screen = dynamic_cast<BaseScreen*>(_spendAnimationScreen.Get());
    const bool left = !screen || screen->IsDestroyed() || !_screenManager || !_screenManager->HasScreen(*screen) ||
                      !screen->IsVisible();
    if (!left)
        return;
    _spendAnimationRecorded = false;
    _spendAnimationScreenKey = nullptr;
    _requestedForAnimation = false;
}

// Records the request, moves the counter to the wanted layer and then applies visibility. The move
// must come first, because ApplyMainCounterVisibility looks at the current parent. The front layer
// state is compared before and after, so its event is raised only on a real change.
void CurrencyCounterManager::SetMainCounterVisibilityAndLayer(bool visible, bool isFrontLayer)
{
    const bool wasOnFront = MainCounterIsVisibleOnFrontLayer();
    _requestedMainCounterVisibility = visible;
    if (_layers) {
        Platform::Node& layer = isFrontLayer ? FrontLayer() : DefaultLayer();
        if (_mainCounter.GetNode().Parent() != &layer)
            _mainCounter.GetNode().SetParent(&layer, false);
    }
    ApplyMainCounterVisibility();
    if (wasOnFront != MainCounterIsVisibleOnFrontLayer())
        _onMainCounterOnFrontLayerVisibilityChanged.Invoke();
}

void CurrencyCounterManager::ApplyMainCounterVisibility()
{
    const bool onFront = _layers && _mainCounter.GetNode().Parent() == &_layers->CountersFrontLayer();
    // With the hide option on, a requested counter is shown on the front layer and hidden on the
    // default one. With it off, the request alone decides.
    const bool show =
        _hideMainCountersOnDefaultLayer ? _requestedMainCounterVisibility && onFront : _requestedMainCounterVisibility;
    if (show)
        _mainCounter.ManagerShow();
    else
        _mainCounter.ManagerHide();
    SetIsMainCounterVisible(show);
}

// Shows the local counters of the given screen and hides the others; null hides them all. Callers
// settle the main counter first, because _isMainCounterVisible is read here.
void CurrencyCounterManager::ShowLocalCountersOf(const BaseScreen* screen)
{
    // Combines this manager's own main counter with the flag set from outside through
    // SetAnyMainCounterVisible.
    const bool anyGlobalVisible = _isMainCounterVisible || _anyMainCounterVisible;
    for (CurrencyCounter* counter : _localCounters) {
        const bool show = screen && counter->Screen() == screen &&
                          !(counter->HideWhenAnyGlobalCounterIsVisible() && anyGlobalVisible);
        if (show)
            counter->ManagerShow();
        else
            counter->ManagerHide();
    }
}

void CurrencyCounterManager::HideEverything()
{
    SetMainCounterVisibilityAndLayer(false, false);
    ShowLocalCountersOf(nullptr);
}

// The first screen from the top that settles the matter ends the walk: one with a local counter,
// then one that asked for the global counter, then an opaque fullscreen one. A plain transparent
// popup over a requesting screen lets that screen show the main counter on the default layer,
// while a transparent non-popup in between hides everything.
void CurrencyCounterManager::UpdateCountersVisibility()
{
    // Destroyed screens are dropped first, because IsInGlobalSet compares bare addresses.
    std::erase_if(_screensWithGlobalCounter, [](const ScreenEntry& entry) { return IsScreenGone(entry.alive); });
    // Has to run before the flag is tested, since it may clear it and let the normal walk go on in
    // this same call.
    ReleaseSpendIfScreenLeft();
    if (_requestedForAnimation) {
        SetMainCounterVisibilityAndLayer(true, true);
        ShowLocalCountersOf(nullptr);
        return;
    }
    const std::vector<BaseScreen*> empty;
    const std::vector<BaseScreen*>& screens = _screenManager ? _screenManager->Screens() : empty;
    if (screens.empty()) {
        HideEverything();
        UpdateInteractivity();
        return;
    }
    bool passedNonPopup = false;
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        const BaseScreen& screen = **it;
        const bool ownsCounter = std::any_of(_localCounters.begin(), _localCounters.end(),
                                             [&screen](const CurrencyCounter* c) { return c->Screen() == &screen; });
        if (ownsCounter) {
            SetMainCounterVisibilityAndLayer(false, false);
            ShowLocalCountersOf(&screen);
            UpdateInteractivity();
            return;
        }
        if (IsInGlobalSet(screen)) {
            // A non-popup screen lies above the one that asked, so the counter would not belong to
            // what the user sees on top.
            if (passedNonPopup) {
                HideEverything();
            } else {
                // Only a popup at the very top gets the front layer; any other requesting screen
                // gets the default layer.
                SetMainCounterVisibilityAndLayer(true, IsPopupScreen(screen) && it == screens.rbegin());
                ShowLocalCountersOf(nullptr);
            }
            UpdateInteractivity();
            return;
        }
        if (screen.IsFullscreenOpaque()) {
            HideEverything();
            UpdateInteractivity();
            return;
        }
        if (!IsPopupScreen(screen))
            passedNonPopup = true;
    }
    // Only transparent screens without counters: what is shown stays.
}

bool CurrencyCounterManager::IsInGlobalSet(const BaseScreen& screen) const
{
    return std::any_of(_screensWithGlobalCounter.begin(), _screensWithGlobalCounter.end(),
                       [&screen](const ScreenEntry& entry) { return entry.screen == &screen; });
}

// Walks down from the top screen. Inherit passes the decision to the next screen below, and a
// screen without an entry ends the walk as Interactable. Inherit above BlockScreenChanges
// therefore gives BlockScreenChanges, and a stack of nothing but Inherit gives Interactable.
void CurrencyCounterManager::UpdateInteractivity()
{
    std::erase_if(_screensWithInteractivity, [](const ScreenEntry& entry) { return IsScreenGone(entry.alive); });
    _mainCounter.SetInteractable(false);
    // RequestInteractivity can arrive in the middle of an animation. The request is kept in the
    // list, but the full block stays until the animation ends.
    if (_requestedForAnimation) {
        SetInteractivity(CounterInteractivity::BlockAll);
        return;
    }
    CounterInteractivity value = CounterInteractivity::Interactable;
    if (_screenManager) {
        const std::vector<BaseScreen*>& screens = _screenManager->Screens();
        for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
            const ScreenEntry* entry = FindInteractivity(**it);
            if (!entry)
                break;
            if (entry->interactivity != CounterInteractivity::Inherit) {
                value = entry->interactivity;
                break;
            }
        }
    }
    SetInteractivity(value);
}

} // namespace Orvane::Commerce
