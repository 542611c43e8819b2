/*
 * Binds a counter to its currency's manager and mirrors that manager's value and interactivity.
 * Binding may happen in Start, in OnEnable or on a change of currency, whichever first finds a
 * manager; registration follows the enabled state, and the subscriptions follow ApplyCurrency.
 * Derived classes decide what a tap does and when it is available.
 */
#include "src/commerce/CurrencyCounter.h"

#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/commerce/CurrenciesSettings.h"
#include "src/commerce/CurrencyCounterManager.h"
#include "src/commerce/ICountersManager.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/BaseScreen.h"
#include "src/ui/widgets/ScaleAnimation.h"

#include <cmath>

namespace Orvane::Commerce {

CurrencyCounter::~CurrencyCounter() = default;

void CurrencyCounter::Inject(Platform::Container& container)
{
    _countersManager = &container.Resolve<ICountersManager>();
}

void CurrencyCounter::Awake()
{
    _screen = GetNode().GetComponentInParent<BaseScreen>(true);
}

void CurrencyCounter::Start()
{
    if (_elements.clickArea)
        _click = _elements.clickArea->onClick.Subscribe([this] { OnClick(); });
    if (_elements.canvasGroup)
        _elements.canvasGroup->SetInteractable(ActionIsAvailable());
    if (TryBind())
        ApplyCurrency();
}

void CurrencyCounter::OnEnable()
{
    if (!TryBind() || _registered)
        return;
    // Set before the call, so a nested OnEnable could not register the counter twice.
    _registered = true;
    _manager->CurrencyCounterSelfRegister(*this);
}

void CurrencyCounter::OnDisable()
{
    if (_manager && _registered)
        _manager->CurrencyCounterSelfUnregister(*this);
    _registered = false;
}

void CurrencyCounter::OnDestroy()
{
    _click.Reset();
    _displayValueChanged.Reset();
    _interactivityChanged.Reset();
}

// Leaves the old manager completely before the new type is stored. If the new currency cannot be
// bound, the counter keeps the type and stays unbound, and the next OnEnable tries again.
void CurrencyCounter::SetCurrencyType(CurrencyType currencyType)
{
    if (_manager) {
        _displayValueChanged.Reset();
        _interactivityChanged.Reset();
        if (IsActiveAndEnabled() && _registered)
            _manager->CurrencyCounterSelfUnregister(*this);
        _registered = false;
        _manager = nullptr;
    }
    _currencyType = currencyType;
    if (!TryBind())
        return;
    if (IsActiveAndEnabled()) {
        _registered = true;
        _manager->CurrencyCounterSelfRegister(*this);
    }
    ApplyCurrency();
}

// Dropping the counters manager as well makes TryBind fail from now on, unless it is injected
// again. With the manager and the flag cleared, a later OnDisable calls nobody.
void CurrencyCounter::ReleaseManager()
{
    _displayValueChanged.Reset();
    _interactivityChanged.Reset();
    _manager = nullptr;
    _registered = false;
    _countersManager = nullptr;
}

// Returns at once when already bound, so callers may repeat it freely. The settings are checked
// here because ApplyCurrency calls GetSettings, which throws for a currency without an entry.
bool CurrencyCounter::TryBind()
{
    if (_manager)
        return true;
    if (!_countersManager || !_countersManager->HasCounterManager(_currencyType))
        return false;
    if (!_countersManager->GetCurrenciesSettings().HasSettings(_currencyType)) {
        Vessik::LogError("Unable to bind the counter " + GetNode().Name() + ": the currency " +
                             std::string(CurrencyTypeName(_currencyType)) + " has no currencies settings",
                         LogChannel);
        return false;
    }
    _manager = &_countersManager->GetCounterManager(_currencyType);
    return true;
}

// Call only after TryBind has succeeded: both managers are used without a check.
void CurrencyCounter::ApplyCurrency()
{
    _displayValueChanged = _manager->OnDisplayValueChanged().Subscribe([this] { RefreshText(); });
    _interactivityChanged = _manager->OnInteractivityChanged().Subscribe([this] { UpdateCounterElements(); });
    RefreshText();
    UpdateCounterElements();
    if (_elements.currencyIcon)
        _elements.currencyIcon->SetSprite(
            _countersManager->GetCurrenciesSettings().GetSettings(_currencyType).defaultSprite);
}

void CurrencyCounter::RefreshText()
{
    if (!_elements.displayText || !_manager)
        return;
    // For an infinite value the text's node is switched off; the string is still set, so it is
    // current when the node returns.
    _elements.displayText->GetNode().SetActive(!_manager->DisplayValueIsInfinity());
    _elements.displayText->SetText(_manager->DisplayValue());
}

// Both must agree: the canvas group, which the manager can switch, and the derived class. Without
// a canvas group Interactable is false and taps do nothing.
void CurrencyCounter::OnClick()
{
    if (Interactable() && ActionIsAvailable())
        ClickAction();
}

// The tolerance absorbs float error: an alpha of 0.9995 counts as visible, 0.99 does not. A
// counter without a canvas group is never visible.
bool CurrencyCounter::IsVisible() const
{
    return _elements.canvasGroup && std::abs(_elements.canvasGroup->Alpha() - 1.0f) < 1e-3f;
}

// Showing and hiding change only alpha and raycasts. The node stays active, so OnDisable does not
// run and the counter keeps its registration while hidden. The event is raised even if nothing
// changed.
void CurrencyCounter::ManagerShow()
{
    if (_elements.canvasGroup) {
        _elements.canvasGroup->SetAlpha(1.0f);
        _elements.canvasGroup->SetBlocksRaycasts(true);
    }
    _onCounterVisibilityChanged.Invoke();
}

void CurrencyCounter::ManagerHide()
{
    if (_elements.canvasGroup) {
        _elements.canvasGroup->SetAlpha(0.0f);
        _elements.canvasGroup->SetBlocksRaycasts(false);
    }
    _onCounterVisibilityChanged.Invoke();
}

void CurrencyCounter::ScaleAnimation()
{
    if (_elements.scaleAnimation)
        _elements.scaleAnimation->Animate();
}

bool CurrencyCounter::Interactable() const
{
    return _elements.canvasGroup && _elements.canvasGroup->Interactable();
}

void CurrencyCounter::SetInteractable(bool interactable)
{
    if (_elements.canvasGroup)
        _elements.canvasGroup->SetInteractable(interactable);
}

Platform::RectTransform& CurrencyCounter::RewardAnimationTarget() const
{
    return _elements.rewardAnimationTarget ? *_elements.rewardAnimationTarget : Transform();
}

} // namespace Orvane::Commerce
