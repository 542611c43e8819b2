/*
 * Takes a store row from its pack data to a purchase and builds the row's node tree. Inject has to
 * run before SetUp, because SetUp starts a request through the injected bank. SetUp shows what the
 * data alone can give; RequestProduct then waits for the bank and passes product and reward to
 * ShowProduct, which fills in the rest and lifts the loading cover. A tap takes its own path
 * through ButtonClicked to the bank's StartPurchase.
 */
#include "src/commerce/store/StoreItem.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/commerce/CurrenciesSettings.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/store/CurrenciesContainer.h"
#include "src/commerce/store/CurrencyItem.h"
#include "src/commerce/store/StoreBadgesManager.h"
#include "src/commerce/store/StoreItemAmounts.h"
#include "src/commerce/store/StoreItemBadge.h"
#include "src/community/ILoginController.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Commerce {

namespace {

// One field with a value is enough to make the record count: a discount of 5 with all texts empty
// is not empty.
bool IsEmpty(const Store::StoreData& data)
{
    return data.name.empty() && data.sku.empty() && data.discount == 0 && data.fakeDiscountAmount == 0 &&
           data.badgeId.empty() && data.headerLocalizationKey.empty() && data.descriptionLocalizationKey.empty();
}

void SetShown(Platform::Node* node, bool shown)
{
    if (node != nullptr)
        node->SetActive(shown);
}

} // namespace

void StoreItem::Inject(Platform::Container& container)
{
    _bank = StoreBank::From(container);
    // Services fetched with TryResolve are optional: the pointer stays null when nothing is bound,
    // and ShowProduct tests it before use. Analytics and login are fetched with Resolve, so a
    // container for this item is expected to have them.
    _badgesManager = container.TryResolve<StoreBadgesManager>();
    _analytics = &container.Resolve<Analytics::IAnalyticsController>();
    _countersManager = container.TryResolve<ICountersManager>();
    _loginController = &container.Resolve<Login::ILoginController>();
    // Without a balance controller the products config stays null, which StartPurchase accepts.
    if (auto* balance = container.TryResolve<Config::GameBalanceController>())
        _productsConfig = balance->GetConfig<Bank::ProductsConfig>(FirebaseNames::ProductsConfig);
}

void StoreItem::OnEnable()
{
    // The button is read at this moment, so one handed over later through SetElements is not
    // listened to until the next enable.
    if (_elements.buyButton != nullptr)
        _buyClick = _elements.buyButton->onClick.Subscribe([this] { ButtonClicked(); });
}

void StoreItem::OnDisable()
{
    _buyClick.Reset();
}

void StoreItem::OnDestroy()
{
    // RequestProduct keeps a raw pointer to this item across its wait. Cancelling here is what
    // tells it, when it resumes, not to touch the item any more.
    _lifetime.Cancel();
}

void StoreItem::SetUp(const Store::StoreData& data, const std::string& analyticsScreenId)
{
    // Empty data changes nothing: the row keeps its earlier pack, texts and loading state, and no
    // request starts.
    if (IsEmpty(data))
        return;
    _data = data;
    _analyticsScreenId = analyticsScreenId;
    if (_elements.iconImage != nullptr) {
        auto sprite = _iconSettings.GetSprite(_data.name);
        _elements.iconImage->SetSprite(sprite);
        // An image without a sprite is switched off, so a name with no icon leaves a gap and not a
        // blank box.
        _elements.iconImage->SetEnabled(sprite != nullptr);
        // Raised even when no sprite was found, but not when the view has no icon image.
        _onIconUpdated.Invoke();
    }
    if (_elements.title != nullptr && !_data.headerLocalizationKey.empty())
        _elements.title->Localize(_data.headerLocalizationKey, std::vector<Localization::LocPair>{});
    if (_elements.description != nullptr && !_data.descriptionLocalizationKey.empty())
        _elements.description->Localize(_data.descriptionLocalizationKey, std::vector<Localization::LocPair>{});
    // The cover goes up before the request starts, so that ShowProduct, however soon it runs, has
    // the last word and takes it down.
    if (_elements.loadingGroup != nullptr)
        _elements.loadingGroup->GetNode().SetActive(true);
    RequestProduct(this, _lifetime.Token()).Forget();
}

// Each early return leaves the loading cover up, so a row whose product never arrives keeps its
// loading look. The token is a by-value parameter, so the coroutine keeps its own copy during the
// wait.
Platform::Task<> StoreItem::RequestProduct(StoreItem* self, Platform::CancellationToken token)
{
    if (!self->_bank.waitForStatusReady)
        co_return;
    Platform::Task<bool> waiting = self->_bank.waitForStatusReady(token);
    const bool ready = co_await waiting;
    // This test must come before any use of `self` after the wait: once the token is cancelled the
    // item may be gone. Only locals are read up to here.
    if (!ready || token.IsCancellationRequested())
        co_return;
    // The sku is read after the wait, so if SetUp has been called again in the meantime, the newer
    // pack is looked up.
    const auto data = self->_bank.ProductData(self->_data.sku);
    if (data.first == nullptr)
        co_return;
    self->ShowProduct(*data.first, data.second);
}

void StoreItem::ShowProduct(const Platform::Sdk::BillingProduct& product, const Reward& reward)
{
    if (_elements.priceText != nullptr)
        _elements.priceText->SetText(product.localizedPrice);
    if (_elements.coinsView != nullptr)
        _elements.coinsView->SetReward(reward, true);
    if (_elements.discountText != nullptr) {
        // The discount alone decides whether the box shows: with a discount of 0 it stays hidden
        // even if a fake amount is configured.
        const bool shown = _data.discount != 0;
        SetShown(_elements.discountBox, shown);
        if (shown) {
            // For example, 500 coins with a discount of 10 and no fake amount show 450; with a
            // fake amount of 600 the box shows 600.
            _elements.discountText->SetText(std::to_string(
                StoreItemAmounts::DiscountBoxAmount(reward.amount, _data.discount, _data.fakeDiscountAmount)));
            if (_elements.discountCurrencyIcon != nullptr) {
                // Without a counters manager the icon keeps whatever sprite it has and is still
                // switched on.
                if (_countersManager != nullptr)
                    _elements.discountCurrencyIcon->SetSprite(
                        _countersManager->GetCurrenciesSettings().GetSettings(reward.currency).defaultSprite);
                _elements.discountCurrencyIcon->GetNode().SetActive(true);
            }
        }
    }
    if (!_data.badgeId.empty() && _badgesManager != nullptr && _elements.badgesContainer != nullptr) {
        // Offers the badge's text a value named "discount"; a discount of 12.7 is passed as "12".
        const std::vector<Localization::LocPair> pairs{
            {"discount", std::to_string(StoreItemAmounts::BadgeDiscount(_data.discount))}};
        // The container is shown only after a badge was really built, so an unknown badge id does
        // not leave an empty box on the row.
        if (_badgesManager->TryCreateBadge(_data.badgeId, *_elements.badgesContainer, *_badgeTemplates, pairs))
            _elements.badgesContainer->SetActive(true);
    }
    // Done last, so the row is uncovered only once price, coins, discount and badge are in place.
    if (_elements.loadingGroup != nullptr)
        _elements.loadingGroup->GetNode().SetActive(false);
}

void StoreItem::ButtonClicked()
{
    // Listeners hear every tap, including one that goes no further because the bank is not ready.
    _onClick.Invoke();
    if (!_bank.isReady || !_bank.isReady())
        return;
    _bank.StartPurchase(_data.sku, _analyticsScreenId, _loginController, _analytics, _productsConfig.get());
}

// Builds the nodes under `root`, collects pointers to them in an Elements, and only then adds the
// StoreItem and hands them over. Parts that depend on the product start hidden or blank and wait
// for ShowProduct.
void StoreItem::BuildView(Platform::Node& root)
{
    const Platform::Color ink(0.12f, 0.1f, 0.2f, 1);
    root.Transform().SetSizeDelta({960, 260});
    UI::PreferredSize(root, 960, 260);
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 1));
    Elements elements;

    Platform::Node& icon = UI::TopLeftNode(root, "Icon", 24, 30, 200, 200);
    elements.iconImage = &icon.AddComponent<Platform::Image>();
    elements.iconImage->SetPreserveAspect(true);
    elements.iconImage->SetRaycastTarget(false);
    elements.title = &UI::MiddleLabel(UI::TopLeftNode(root, "Title", 250, 24, 420, 60), 44, ink);
    elements.description = &UI::MiddleLabel(UI::TopLeftNode(root, "Description", 250, 86, 420, 48), 32,
                                            Platform::Color(0.4f, 0.38f, 0.48f, 1));

    Platform::Node& coins = UI::TopLeftNode(root, "Coins", 250, 160, 220, 72);
    CurrencyItem::BuildView(coins);
    elements.coinsView = coins.GetComponent<CurrencyItem>();

    Platform::Node& discount = UI::TopLeftNode(root, "Discount", 490, 160, 200, 72);
    Platform::Node& discountIcon = UI::TopLeftNode(discount, "Icon", 0, 16, 40, 40);
    elements.discountCurrencyIcon = &discountIcon.AddComponent<Platform::Image>();
    elements.discountCurrencyIcon->SetRaycastTarget(false);
    elements.discountText =
        &UI::MiddleText(UI::TopLeftNode(discount, "Value", 48, 0, 150, 72), 36, Platform::Color(0.55f, 0.53f, 0.6f, 1));
    // At 34 down and 4 high, the line is centred on 36, half the box's height of 72, so it runs
    // through the middle of the amount.
    Platform::Node& strike = UI::TopLeftNode(discount, "Strike", 44, 34, 110, 4);
    UI::ColorFill(strike, Platform::Color(0.55f, 0.53f, 0.6f, 1));
    discount.SetActive(false);
    elements.discountBox = &discount;

    Platform::Node& buy = UI::TopLeftNode(root, "Buy", 700, 80, 236, 100);
    buy.AddComponent<Platform::Image>().SetColor(Platform::Color(0.2f, 0.72f, 0.36f, 1));
    elements.buyButton = &buy.AddComponent<Platform::Button>();
    Platform::Node& price = buy.CreateChild("Price");
    price.Transform().FillParent();
    elements.priceText =
        &UI::MiddleText(price, 40, Platform::Color::White(), Platform::HorizontalTextAlignment::Center);

    // Has the same position and size as the Buy button; move or resize the two together, or the
    // placeholder no longer matches it.
    Platform::Node& loading = UI::TopLeftNode(root, "Loading", 700, 80, 236, 100);
    UI::ColorFill(loading, Platform::Color(0.85f, 0.84f, 0.88f, 1));
    elements.loadingGroup = &loading.AddComponent<Platform::CanvasGroup>();
    Platform::Node& dots = loading.CreateChild("Dots");
    dots.Transform().FillParent();
    UI::MiddleText(dots, 40, Platform::Color(0.5f, 0.48f, 0.56f, 1), Platform::HorizontalTextAlignment::Center)
        .SetText("...");

    Platform::Node& badges = UI::TopLeftNode(root, "Badges", 700, 10, 236, 64);
    badges.SetActive(false);
    elements.badgesContainer = &badges;

    // A full-width row of its own in a store list.
    auto& item = root.AddComponent<StoreItem>();
    item.SetElements(elements);
    item.SetIsSingle(true);
    // The shipped packs have no art of their own: each shows the coin.
    ItemIconSettings icons;
    // SetUp looks icons up by the pack's name, so a new pack needs its name added here to get the
    // coin too.
    for (const char* pack : {"coins_pack_1", "coins_pack_2", "coins_pack_3", "coins_pack_4", "coins_pack_5"})
        icons.icons.push_back({pack, CurrenciesSettings::SpriteByName(CurrenciesSettings::CoinSpriteName)});
    item.SetIconSettings(std::move(icons));
}

void StoreItem::RegisterTemplates(Platform::TemplateRegistry& templates)
{
    // The templates of the row's parts and badges are registered along with the row, so one call
    // prepares all that a row is built from.
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName("StoreItem");
        BuildView(root);
    });
    CurrencyItem::RegisterTemplate(templates);
    CurrenciesContainerRow::RegisterTemplate(templates);
    StoreItemBadge::RegisterTemplates(templates);
}

} // namespace Orvane::Commerce
