/*
 * Runs one coin pack from its setup to the tap that buys it. Inject gathers the services, Init
 * stores the pack's row and configs and shows the loading state, and Fill runs at once if the bank
 * is ready or after an awaited wait if it is not. Fill writes price, coins, bonus and badge, then
 * connects the button, so Purchase is reached by a tap only on a filled pack. Inject must come
 * before Init, and the elements must be set before Init too, because Fill can run inside it.
 * OnDestroy ends both the wait and the click subscription.
 */
#include "src/commerce/runout/RunOutCurrencyPack.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/commerce/CurrenciesSettings.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/store/StoreBadgesManager.h"
#include "src/community/ILoginController.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Commerce {

// Services that cannot be resolved stay null. Fill checks the badge and counters managers before
// use, while Purchase hands the login controller and analytics on as they are.
void RunOutCurrencyPack::Inject(Platform::Container& container)
{
    _container = &container;
    _bank = StoreBank::From(container);
    _badgesManager = container.TryResolve<StoreBadgesManager>();
    _analytics = container.TryResolve<Analytics::IAnalyticsController>();
    _loginController = container.TryResolve<Login::ILoginController>();
    _countersManager = container.TryResolve<ICountersManager>();
}

void RunOutCurrencyPack::OnDestroy()
{
    // Cancelling tells a FillWhenReady that is still waiting not to touch this pack when it
    // resumes.
    _lifetime.Cancel();
    _click.Reset();
}

void RunOutCurrencyPack::Init(const Store::StoreData& data, const std::string& badgeId,
                              const std::string& analyticsScreenId)
{
    _storeData = data;
    _badgeId = badgeId;
    _analyticsScreenId = analyticsScreenId;
    // The configs are fetched before Fill can run, since Fill reads the bonus from one of them.
    // Without a balance controller a new pack has neither config and shows no bonus.
    if (auto* balance = _container != nullptr ? _container->TryResolve<Config::GameBalanceController>() : nullptr) {
        _productsConfig = balance->GetConfig<Bank::ProductsConfig>(FirebaseNames::ProductsConfig);
        _additionalCurrencyConfig =
            balance->GetConfig<StoreAdditionalCurrencyConfig>(FirebaseNames::StoreAdditionalCurrencyConfig);
    }
    // Loading has to be switched on before Fill, which switches it off at its end. In the other
    // order a ready pack would stay on its loading state.
    SetLoading(true);
    if (_bank.isReady && _bank.isReady())
        Fill();
    else
        FillWhenReady(this, _lifetime.Token()).Forget();
}

Platform::Task<> RunOutCurrencyPack::FillWhenReady(RunOutCurrencyPack* self, Platform::CancellationToken token)
{
    // With nothing to wait on, the pack stays in its loading state.
    if (!self->_bank.waitForStatusReady)
        co_return;
    Platform::Task<bool> waiting = self->_bank.waitForStatusReady(token);
    const bool ready = co_await waiting;
    // The token is tested before self is used, because the pack may have been destroyed during the
    // wait. A wait that ends with false also leaves the pack loading.
    if (ready && !token.IsCancellationRequested())
        self->Fill();
}

void RunOutCurrencyPack::Fill()
{
    const auto data = _bank.ProductData(_storeData.sku);
    // Returning here keeps the loading state on, _filled false and the button unconnected, so a
    // pack without a product cannot be bought by a tap.
    if (data.first == nullptr) {
        Vessik::LogError("Can't find product data for sku " + _storeData.sku, LogChannel);
        return;
    }
    const Reward& reward = data.second;
    const int extra = AdditionalAmount(_additionalCurrencyConfig.get(), _storeData.sku, reward.amount);
    if (_elements.currencyIcon != nullptr && _countersManager != nullptr)
        _elements.currencyIcon->SetSprite(
            _countersManager->GetCurrenciesSettings().GetSettings(reward.currency).defaultSprite);
    if (_elements.priceText != nullptr)
        _elements.priceText->SetText(data.first->localizedPrice);
    // The reward already contains the bonus, so it is taken off here: a reward of 120 with a bonus
    // of 20 reads "100" and "+20", which add up to what is granted.
    if (_elements.currencyAmountText != nullptr)
        _elements.currencyAmountText->SetText(std::to_string(reward.amount - extra));
    if (_elements.currencyAdditionalAmountText != nullptr) {
        _elements.currencyAdditionalAmountText->SetText("+" + std::to_string(extra));
        _elements.currencyAdditionalAmountText->GetNode().SetActive(extra > 0);
    }
    if (!_badgeId.empty() && _badgesManager != nullptr && _elements.badgesContainer != nullptr)
        _badgesManager->TryCreateBadge(_badgeId, *_elements.badgesContainer, *_badgeTemplates, {});
    // The button is connected last, after the product was found. The callback captures this, which
    // is why OnDestroy resets the subscription.
    if (_elements.button != nullptr)
        _click = _elements.button->onClick.Subscribe([this] { Purchase(); });
    _filled = true;
    SetLoading(false);
}

int RunOutCurrencyPack::AdditionalAmount(const StoreAdditionalCurrencyConfig* config, const std::string& sku,
                                         int rewardAmount)
{
    if (config == nullptr)
        return 0;
    // The first entry with the sku decides, even when its result is 0; later duplicates are not
    // looked at. For a reward of 120 an entry of 20 gives 20, while 120 or 200 gives 0, so the
    // main amount stays above zero.
    for (const AdditionalCurrencyData& entry : config->data)
        if (entry.sku == sku)
            return entry.additionalCurrencyVisual < rewardAmount ? entry.additionalCurrencyVisual : 0;
    return 0;
}

// The sku and screen id are those given to Init, so the purchase is reported under the screen that
// opened the pack.
void RunOutCurrencyPack::Purchase()
{
    _bank.StartPurchase(_storeData.sku, _analyticsScreenId, _loginController, _analytics, _productsConfig.get());
}

void RunOutCurrencyPack::SetLoading(bool loading)
{
    if (_elements.loadingState != nullptr)
        _elements.loadingState->SetActive(loading);
    if (_elements.content != nullptr)
        _elements.content->SetActive(!loading);
}

void RunOutCurrencyPack::BuildView(Platform::Node& root)
{
    const Platform::Color ink(0.12f, 0.1f, 0.2f, 1);
    // The size is set on the rect itself and also as a preferred size, which the horizontal layout
    // of the run-out screen's pack row can read.
    root.Transform().SetSizeDelta({300, 380});
    UI::PreferredSize(root, 300, 380);
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.95f, 0.94f, 0.98f, 1));
    Elements elements;
    elements.button = &root.AddComponent<Platform::Button>();

    Platform::Node& content = root.CreateChild("Content");
    content.Transform().FillParent();
    Platform::Node& icon = UI::TopLeftNode(content, "Icon", 90, 40, 120, 120);
    elements.currencyIcon = &icon.AddComponent<Platform::Image>();
    // The icon lies on top of the pack's button, so it must not catch the touch itself.
    elements.currencyIcon->SetRaycastTarget(false);
    elements.currencyIcon->SetPreserveAspect(true);
    elements.currencyAmountText = &UI::MiddleText(UI::TopBandNode(content, "Amount", 10, 10, 170, 64), 52, ink,
                                                  Platform::HorizontalTextAlignment::Center);
    elements.currencyAdditionalAmountText =
        &UI::MiddleText(UI::TopBandNode(content, "Additional", 10, 10, 230, 44), 36,
                        Platform::Color(0.85f, 0.45f, 0.1f, 1), Platform::HorizontalTextAlignment::Center);
    Platform::Node& price = UI::TopBandNode(content, "Price", 20, 20, 290, 70);
    price.AddComponent<Platform::Image>().SetColor(Platform::Color(0.2f, 0.72f, 0.36f, 1));
    Platform::Node& priceLabel = price.CreateChild("Label");
    priceLabel.Transform().FillParent();
    elements.priceText =
        &UI::MiddleText(priceLabel, 38, Platform::Color::White(), Platform::HorizontalTextAlignment::Center);
    elements.content = &content;

    Platform::Node& loading = root.CreateChild("Loading");
    loading.Transform().FillParent();
    UI::MiddleText(loading, 48, Platform::Color(0.5f, 0.48f, 0.56f, 1), Platform::HorizontalTextAlignment::Center)
        .SetText("...");
    elements.loadingState = &loading;

    // The badges hang under the root and not under Content, so SetLoading does not switch them.
    elements.badgesContainer = &UI::TopBandNode(root, "Badges", 10, 10, 4, 56);
    root.AddComponent<RunOutCurrencyPack>().SetElements(elements);
}

} // namespace Orvane::Commerce
