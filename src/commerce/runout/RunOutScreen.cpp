/*
 * Drives the run-out drawer: it shows the item and its price, follows the balance, creates the
 * coin packs and decides whether the premium part is visible. Inject collects services, Start
 * connects the buttons and the subscription changes, and Init brings the item's data and fills the
 * view. ApplyPremiumRule runs from Init and again on each subscription change, so buying premium
 * while the drawer is open hides the plans and shrinks the panel. The packs do their own loading
 * and buying.
 */
#include "src/commerce/runout/RunOutScreen.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/commerce/CurrenciesSettings.h"
#include "src/commerce/CurrencyCounterManager.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/bank/ProductAvailabilityChecker.h"
#include "src/commerce/runout/PurchasedItemTypeExtension.h"
#include "src/commerce/runout/RunOutCurrencyPack.h"
#include "src/commerce/store/StoreBank.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/RunOutConfig.h"
#include "src/core/config/records/StoreItemsConfig.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/screens/BottomDrawerScreenAnimations.h"

namespace Orvane::Commerce {

namespace {
// Has to equal the path under which RegisterTemplates registers the pack.
constexpr std::string_view PackTemplatePath = "RunOut/RunOutCurrencyPack";
}

void RunOutScreen::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    _container = &container;
    _countersManager = container.TryResolve<ICountersManager>();
    _balance = container.TryResolve<Config::GameBalanceController>();
    _availability = container.TryResolve<ProductAvailabilityChecker>();
    _subscriptionManager = container.TryResolve<ISubscriptionManager>();
    // A StoreBank registered in the container takes precedence over the deferred one. Only its
    // recovery function is kept, since the packs and plan buttons get their own bank.
    if (auto* scripted = container.TryResolve<StoreBank>())
        _recoverInterruptedPurchases = scripted->recoverInterruptedPurchases;
    else
        _recoverInterruptedPurchases = StoreBank::Deferred(container).recoverInterruptedPurchases;
}

void RunOutScreen::Awake()
{
    BaseScreen::Awake();
    SetAnalyticsScreenId(std::string(ScreenId));
}

// The views must be set by now: a button that is still null here is never connected.
void RunOutScreen::Start()
{
    BaseScreen::Start();
    if (_views.closeButton != nullptr)
        _subscriptions.push_back(_views.closeButton->onClick.Subscribe([this] { CloseScreen(false); }));
    if (_views.restorePurchasesButton != nullptr)
        _subscriptions.push_back(_views.restorePurchasesButton->onClick.Subscribe([this] { RestorePurchases(); }));
    if (_subscriptionManager != nullptr)
        _subscriptions.push_back(
            _subscriptionManager->OnSubscriptionsChanged().Subscribe([this] { ApplyPremiumRule(); }));
}

void RunOutScreen::OnDestroy()
{
    // The callbacks capture this, so they are dropped before the base class tears down.
    _displayValue.Reset();
    _subscriptions.clear();
    BaseScreen::OnDestroy();
}

void RunOutScreen::Init(CurrencyType currencyType, int price, PurchasedItemType purchasedItemType,
                        bool isAvailableWithPremium)
{
    // Stored, not just used, because ApplyPremiumRule needs it again when subscriptions change
    // later.
    _isAvailableWithPremium = isAvailableWithPremium;
    if (_countersManager != nullptr) {
        const auto& sprite = _countersManager->GetCurrenciesSettings().GetSettings(currencyType).defaultSprite;
        for (Platform::Image* icon : _views.currencyIcons)
            icon->SetSprite(sprite);
    }
    if (_views.purchasedItemValueText != nullptr)
        _views.purchasedItemValueText->SetText(std::to_string(price));
    if (_views.purchasedItemTypeText != nullptr) {
        std::string key;
        // For an item without a line the text node is hidden, so the empty key is never localized.
        const bool shown = PurchasedItemTypeExtension::TryGetChooseToUnlockLocalizationKey(purchasedItemType, key);
        if (shown)
            _views.purchasedItemTypeText->SetKeyAndAutoLocalize(key);
        _views.purchasedItemTypeText->GetNode().SetActive(shown);
    }
    // The old subscription and manager are dropped first. If Init is called for another currency,
    // the former counter can no longer trigger ShowBalance, and a currency without a counter
    // manager leaves the pointer null.
    _displayValue.Reset();
    _currencyCounterManager = nullptr;
    if (_countersManager != nullptr && _countersManager->HasCounterManager(currencyType)) {
        _currencyCounterManager = &_countersManager->GetCounterManager(currencyType);
        _displayValue = _currencyCounterManager->OnDisplayValueChanged().Subscribe([this] { ShowBalance(); });
    }
    // The subscription only reports later changes, so the current balance is written once by hand.
    ShowBalance();
    CreatePacks();
    ApplyPremiumRule();
}

void RunOutScreen::ShowBalance()
{
    if (_views.balanceText != nullptr && _currencyCounterManager != nullptr)
        _views.balanceText->SetText(_currencyCounterManager->DisplayValue());
}

void RunOutScreen::CreatePacks()
{
    // Both configs and the container are needed: the run-out config says which packs to offer and
    // in what order, and the store items config supplies the row with the sku.
    if (_balance == nullptr || _views.currencyPacksContainer == nullptr)
        return;
    auto runOut = _balance->GetConfig<RunOutConfig>(FirebaseNames::RunOutConfig);
    auto items = _balance->GetConfig<Store::StoreItemsConfig>(FirebaseNames::StoreItemsConfig);
    if (!runOut || !items)
        return;
    for (const Orvane::CurrencyItem& entry : runOut->currencyItems) {
        const Store::StoreData* row = items->TryGetItem(entry.id);
        // An entry is skipped when its id has no store row or its sku is unavailable. Of three
        // entries, one with an unknown id and one unavailable, a single pack is made. Without a
        // checker each known row is offered.
        if (row == nullptr || (_availability != nullptr && !_availability->IsAvailable(row->sku)))
            continue;
        // The container goes along because the pack's Init relies on what Inject has set.
        auto* pack = Platform::TemplateRegistry::Shared().Instantiate<RunOutCurrencyPack>(
            PackTemplatePath, _views.currencyPacksContainer, true, _container);
        if (pack == nullptr)
            continue;
        // This screen's id travels with the pack and ends up in the purchase report.
        pack->Init(*row, entry.badgeId, std::string(ScreenId));
        _packs.push_back(pack);
    }
}

void RunOutScreen::ApplyPremiumRule()
{
    // Without a subscription manager nobody counts as an owner, so the item's own flag decides
    // alone.
    const bool owned = _subscriptionManager != nullptr &&
                       _subscriptionManager->HasSubscriptionByType(ISubscriptionManager::PremiumType);
    const bool shown = !owned && _isAvailableWithPremium;
    for (Platform::Node* node :
         {_views.premiumSubscription, _views.subscriptionTerms, _views.restorePurchasesContainer})
        if (node != nullptr)
            node->SetActive(shown);
    // With the heights set by the template, the panel is 1500 high with the premium part and 700
    // without. The drawer is updated after the resize, so that it works with the new height.
    if (_views.drawerPanel != nullptr)
        _views.drawerPanel->SetSizeDelta({0, shown ? _views.heightWithPremium : _views.heightWithoutPremium});
    if (_views.drawer != nullptr)
        _views.drawer->UpdateContentHeight();
}

void RunOutScreen::RestorePurchases()
{
    if (_recoverInterruptedPurchases)
        _recoverInterruptedPurchases();
}

} // namespace Orvane::Commerce
