/*
 * Shows one premium plan, first as loading and then with the price texts and badge of its product.
 * Init stores the SKU and starts a wait on the bank; when that ends well, ShowWhenReady looks the
 * product up and passes it to ShowProduct. Start takes the SKU from config if Init has not run
 * yet. The screen variant adds a toggle that sets a crown sprite when it turns on. The wait keeps
 * a raw pointer to the view, so OnDestroy must cancel the token that is checked when the wait
 * ends.
 */
#include "src/commerce/premium/PremiumSubscriptionPlanView.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/commerce/premium/PremiumPriceTexts.h"
#include "src/commerce/store/StoreBadgesManager.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/PremiumSubscriptionConfig.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::Commerce {

void PremiumSubscriptionPlanView::Inject(Platform::Container& container)
{
    _bank = StoreBank::From(container);
    _badgesManager = container.TryResolve<StoreBadgesManager>();
    _gameBalanceController = container.TryResolve<Config::GameBalanceController>();
}

void PremiumSubscriptionPlanView::Start()
{
    // A plan its owner set up before it was first shown keeps that plan.
    if (_initialized)
        return;
    std::shared_ptr<PremiumSubscriptionConfig> config =
        _gameBalanceController != nullptr
            ? _gameBalanceController->GetConfig<PremiumSubscriptionConfig>(FirebaseNames::PremiumSubscriptionConfig)
            : nullptr;
    // With no controller or no config, Init still runs, but with a default SubscriptionData.
    const SubscriptionData plan =
        config ? (_isYearly ? config->yearlySubscription : config->weeklySubscription) : SubscriptionData{};
    Init(plan.sku, plan.badgeId);
}

void PremiumSubscriptionPlanView::OnDestroy()
{
    _lifetime.Cancel();
}

void PremiumSubscriptionPlanView::Init(const std::string& sku, const std::string& badgeId)
{
    _sku = sku;
    _initialized = true;
    // Init may be called again for another product, so the flag and both nodes go back to the
    // loading state.
    _isReady = false;
    if (_elements.loadingState != nullptr)
        _elements.loadingState->SetActive(true);
    if (_elements.readyState != nullptr)
        _elements.readyState->SetActive(false);
    ShowWhenReady(this, badgeId, _lifetime.Token()).Forget();
}

// The badge id is taken by value because the coroutine can outlive the string that Init received
// by reference.
Platform::Task<> PremiumSubscriptionPlanView::ShowWhenReady(PremiumSubscriptionPlanView* self, std::string badgeId,
                                                            Platform::CancellationToken token)
{
    if (!self->_bank.waitForStatusReady)
        co_return;
    Platform::Task<bool> waiting = self->_bank.waitForStatusReady(token);
    const bool ready = co_await waiting;
    // The token is the coroutine's own copy. Testing it reads nothing from self, which may already
    // be destroyed.
    if (!ready || token.IsCancellationRequested())
        co_return;
    // A bank without a lookup function is treated like an unknown SKU: the error is logged and the
    // plan stays loading.
    const Platform::Sdk::BillingProduct* product =
        self->_bank.getBillingProduct ? self->_bank.getBillingProduct(self->_sku) : nullptr;
    if (product == nullptr) {
        Vessik::LogError("Can't find premium subscription SKU: " + self->_sku, LogChannel);
        co_return;
    }
    self->ShowProduct(*product, badgeId);
}

void PremiumSubscriptionPlanView::ShowProduct(const Platform::Sdk::BillingProduct& product, const std::string& badgeId)
{
    _isReady = true;
    if (_elements.loadingState != nullptr)
        _elements.loadingState->SetActive(false);
    if (_elements.readyState != nullptr)
        _elements.readyState->SetActive(true);
    // A yearly price is turned into a weekly share, so 29.99 with "$" reads "0.58$". A weekly plan
    // shows the store's own text unchanged.
    if (_elements.pricePerWeekText != nullptr)
        _elements.pricePerWeekText->SetText(
            _isYearly ? PremiumPriceTexts::WeeklyShareOfYearly(product.price, product.currencySymbol)
                      : product.localizedPrice);
    if (_elements.pricePerYearText != nullptr)
        _elements.pricePerYearText->Localize("price_year", "price", product.localizedPrice);
    if (_badgesManager != nullptr && _elements.badgesContainer != nullptr)
        _badgesManager->TryCreateBadge(badgeId, *_elements.badgesContainer, *_badgeTemplates);
}

void PremiumSubscriptionScreenPlanView::Start()
{
    PremiumSubscriptionPlanView::Start();
    if (_toggle == nullptr)
        return;
    _toggleChanged = _toggle->onValueChanged.Subscribe([this](bool isOn) { OnToggle(isOn); });
    // The subscription reports only later changes, so the toggle's present state is applied once
    // by hand.
    OnToggle(_toggle->IsOn());
}

void PremiumSubscriptionScreenPlanView::OnDestroy()
{
    // The callback captures this, so it is dropped before the base class tears down.
    _toggleChanged.Reset();
    PremiumSubscriptionPlanView::OnDestroy();
}

void PremiumSubscriptionScreenPlanView::OnToggle(bool isOn)
{
    // Turning off changes nothing; the crown keeps its last sprite.
    if (isOn && _crownImage != nullptr)
        _crownImage->SetSprite(_crownSprite);
}

bool PremiumSubscriptionScreenPlanView::IsOn() const
{
    // A plan without a toggle counts as not chosen, so a purchase passes over it.
    return _toggle != nullptr && _toggle->IsOn();
}

void PremiumSubscriptionScreenPlanView::SetIsOn(bool isOn)
{
    if (_toggle != nullptr)
        _toggle->SetIsOn(isOn);
}

bool PremiumSubscriptionScreenPlanView::Interactable() const
{
    return _toggle != nullptr && _toggle->Interactable();
}

void PremiumSubscriptionScreenPlanView::SetInteractable(bool interactable)
{
    if (_toggle != nullptr)
        _toggle->SetInteractable(interactable);
}

} // namespace Orvane::Commerce
