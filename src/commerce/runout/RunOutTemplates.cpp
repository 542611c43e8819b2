/*
 * Builds the node trees of the run-out drawer and the wallet screen in code and registers them,
 * with the coin pack, as templates. Each builder creates nodes, adds components and gives the
 * screen pointers to the parts it will use, so the screens need no lookups by name. The small
 * helpers make the repeated icon, close button and plan row. Positions are fixed numbers for a
 * panel 1080 wide, so moving one block means checking its neighbours and the two drawer heights.
 * The wallet screen's own start and teardown are here as well.
 */
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/commerce/runout/RunOutCurrencyPack.h"
#include "src/commerce/runout/RunOutPremiumSubscriptionButton.h"
#include "src/commerce/freecoins/FreeCoinsButtonController.h"
#include "src/commerce/runout/RunOutScreen.h"
#include "src/commerce/runout/WalletScreen.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/screens/BottomDrawerScreenAnimations.h"
#include "src/screens/DragHandle.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Commerce {

namespace {

const Platform::Color DrawerInk(0.12f, 0.1f, 0.2f, 1);
const Platform::Color DrawerMuted(0.45f, 0.43f, 0.52f, 1);
const Platform::Color DrawerFill(1, 1, 1, 1);
const Platform::Color PremiumFill(0.2f, 0.15f, 0.34f, 1);
const Platform::Color PremiumGold(1, 0.78f, 0.2f, 1);
// Serves both as the height the drawer is built with and as its height with the premium part, so
// the two cannot drift apart.
constexpr float RunOutDrawerHeight = 1500;

// Makes a square icon without a sprite; the screen's Init sets the sprite once the currency is
// known. It takes no touches, and an image that is not square keeps its proportions.
Platform::Image& CurrencyIcon(Platform::Node& parent, const char* name, float left, float top, float size)
{
    Platform::Node& node = UI::TopLeftNode(parent, name, left, top, size, size);
    auto& image = node.AddComponent<Platform::Image>();
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    return image;
}

Platform::Button& CloseButton(Platform::Node& parent, float left, float top, Platform::Color color)
{
    Platform::Node& close = UI::TopLeftNode(parent, "CloseButton", left, top, 120, 120);
    // The image is fully transparent, so only the 84 wide icon is seen while the button keeps its
    // whole 120 by 120 area.
    close.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0));
    UI::AppIcons::AddIcon(close, UI::AppIcons::Close, color, 84, {0.5f, 0.5f}, {0, 0});
    return close.AddComponent<Platform::Button>();
}

// Adds one plan row to the premium block. The ready and loading nodes share the same place,
// because the plan view shows a price or the dots there. The row itself is the button, so a tap
// anywhere on it presses the plan.
void PremiumPlan(Platform::Node& block, const char* name, float top, bool isYearly)
{
    Platform::Node& row = UI::TopBandNode(block, name, 40, 40, top, 150);
    row.AddComponent<Platform::Image>().SetColor(Platform::Color(1, 1, 1, 0.1f));
    auto& button = row.AddComponent<Platform::Button>();
    UI::MiddleLabel(UI::TopLeftNode(row, "Name", 30, 0, 420, 150), 44, Platform::Color::White())
        .SetKeyAndAutoLocalize(isYearly ? "premium_yearly" : "premium_weekly");
    PremiumSubscriptionPlanView::Elements elements;
    Platform::Node& ready = UI::TopLeftNode(row, "Ready", 460, 0, 440, 150);
    elements.pricePerWeekText = &UI::MiddleText(ready, 44, PremiumGold, Platform::HorizontalTextAlignment::Right);
    elements.readyState = &ready;
    Platform::Node& loading = UI::TopLeftNode(row, "Loading", 460, 0, 440, 150);
    UI::MiddleText(loading, 44, Platform::Color::White(), Platform::HorizontalTextAlignment::Right).SetText("...");
    elements.loadingState = &loading;
    elements.badgesContainer = &UI::TopLeftNode(row, "Badges", 30, -20, 300, 50);
    // The plan component comes after its parts, then receives the period, the elements and the
    // button it will subscribe to in Start.
    auto& plan = row.AddComponent<RunOutPremiumSubscriptionButton>();
    plan.SetIsYearly(isYearly);
    plan.SetElements(elements);
    plan.SetButton(&button);
}

// Builds the whole drawer at its full height with the premium part in place. ApplyPremiumRule
// later hides that part and shortens the panel where it does not apply, so the blocks that always
// stay must come first, from the top down.
void BuildRunOutScreen(Platform::Node& root)
{
    root.SetName(std::string(RunOutScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::CanvasGroup>();
    auto& screen = root.AddComponent<RunOutScreen>();
    RunOutScreen::Views views;

    const UI::BottomDrawerNodes drawerNodes =
        UI::BottomDrawer(root, Platform::Color(0, 0, 0, 0.55f), RunOutDrawerHeight, DrawerFill);
    Platform::Node& panel = drawerNodes.panel;
    // Kept in a variable because the animations receive the handle further down.
    auto& handle = panel.AddComponent<DragHandle>();
    // Centred on the 1080 wide panel: 490 on the left, 100 for the grip and 490 on the right.
    UI::ColorFill(UI::TopLeftNode(panel, "Grip", 490, 18, 100, 12), DrawerMuted);
    // Left is 1080 - 150 = 930, and with its width of 120 the button ends at 1050, 30 short of the
    // panel's right edge.
    views.closeButton = &CloseButton(panel, 1080 - 150, 30, DrawerInk);

    // What the coins were for and what they cost.
    views.purchasedItemTypeText =
        &UI::MiddleLabel(UI::TopLeftNode(panel, "PurchasedItemType", 48, 60, 600, 80), 48, DrawerInk);
    // The price icon and the balance icon below go into one list, since both show the same
    // currency and Init gives them the same sprite.
    views.currencyIcons.push_back(&CurrencyIcon(panel, "PriceIcon", 660, 70, 60));
    views.purchasedItemValueText =
        &UI::MiddleText(UI::TopLeftNode(panel, "PurchasedItemValue", 730, 60, 180, 80), 52, DrawerInk);
    views.currencyIcons.push_back(&CurrencyIcon(panel, "BalanceIcon", 48, 170, 56));
    views.balanceText = &UI::MiddleText(UI::TopLeftNode(panel, "Balance", 120, 160, 400, 76), 44, DrawerMuted);
    // The button sits under its controller: hiding it must not stop the controller's checks.
    Platform::Node& freeCoins = UI::TopLeftNode(panel, "FreeCoins", 620, 160, 412, 80);
    Platform::Node& freeCoinsButton = freeCoins.CreateChild("Button");
    freeCoinsButton.Transform().FillParent();
    freeCoinsButton.AddComponent<Platform::Image>().SetColor(Platform::Color(0.36f, 0.26f, 0.62f, 1));
    Platform::Node& freeCoinsLabel = freeCoinsButton.CreateChild("Label");
    freeCoinsLabel.Transform().FillParent();
    UI::KeyLabel(freeCoinsLabel, "free_coins_title", 38, Platform::Color::White(),
                 Platform::HorizontalTextAlignment::Center);
    // The controller sits on the outer node and only gets a pointer to the button on the child.
    auto& freeCoinsController = freeCoins.AddComponent<FreeCoinsButtonController>();
    freeCoinsController.SetPlacementId("FreeCoins1");
    freeCoinsController.SetButton(&freeCoinsButton.AddComponent<Platform::Button>());

    // The row starts at 270 and matches the pack height of 380, so it ends at 650, inside the
    // shorter panel height of 700.
    Platform::Node& packs = UI::TopBandNode(panel, "CurrencyPacks", 40, 40, 270, 380);
    auto& packsLayout = packs.AddComponent<Platform::HorizontalLayoutGroup>();
    packsLayout.SetSpacing(30);
    packsLayout.SetChildAlignment(Platform::TextAnchor::MiddleCenter);
    views.currencyPacksContainer = &packs;

    // Starts at 690 and is 460 high, so it ends at 1150. The two plan rows inside take 120 to 270
    // and 290 to 440.
    Platform::Node& premium = UI::TopBandNode(panel, "PremiumSubscription", 40, 40, 690, 460);
    premium.AddComponent<Platform::Image>().SetColor(PremiumFill);
    UI::MiddleLabel(UI::TopBandNode(premium, "Title", 40, 40, 20, 90), 50, PremiumGold)
        .SetKeyAndAutoLocalize("premium_title");
    PremiumPlan(premium, "Weekly", 120, false);
    PremiumPlan(premium, "Yearly", 290, true);
    views.premiumSubscription = &premium;

    // The terms and the restore button are siblings of the premium block, not children, so hiding
    // that block does not hide them. That is why the screen receives a pointer to each.
    Platform::Node& terms = UI::TopBandNode(panel, "SubscriptionTerms", 48, 48, 1170, 70);
    UI::MiddleLabel(terms, 34, DrawerMuted, Platform::HorizontalTextAlignment::Center)
        .SetKeyAndAutoLocalize("terms_popup_title");
    views.subscriptionTerms = &terms;

    // The last block ends at 1370, which leaves 130 free below it in the full height of 1500.
    Platform::Node& restore = UI::TopBandNode(panel, "RestorePurchases", 240, 240, 1260, 110);
    restore.AddComponent<Platform::Image>().SetColor(Platform::Color(0.92f, 0.91f, 0.96f, 1));
    views.restorePurchasesButton = &restore.AddComponent<Platform::Button>();
    Platform::Node& restoreLabel = restore.CreateChild("Label");
    restoreLabel.Transform().FillParent();
    UI::MiddleLabel(restoreLabel, 38, DrawerInk, Platform::HorizontalTextAlignment::Center)
        .SetKeyAndAutoLocalize("profile_restore_btn");
    views.restorePurchasesContainer = &restore;

    auto& animations = root.AddComponent<BottomDrawerScreenAnimations>();
    // The animations work on the shade, the panel and the drag handle, so these must exist before
    // this call.
    animations.SetParts(&drawerNodes.shadeButton, &panel.Transform(), &handle, &drawerNodes.shadeGroup);
    // When no loop is current, the animations get no clock from here.
    if (const Platform::Loop* loop = Platform::Loop::Current())
        animations.SetClock(*loop);
    // The same component is used twice: as the screen's animations, and as the drawer that is told
    // about height changes.
    screen.SetScreenAnimationsOverride(&animations);
    views.drawer = &animations;
    views.drawerPanel = &panel.Transform();
    // Ends 50 below the pack row, which stops at 650. A taller pack or a lower row needs a larger
    // value here.
    views.heightWithoutPremium = 700;
    views.heightWithPremium = RunOutDrawerHeight;
    // The views are moved into the screen, so each field has to be filled before this line.
    screen.SetViews(std::move(views));
}

// A plain full-size page with a title and a close button. The title band is inset by 160 on both
// sides, which keeps it clear of the button that covers 24 to 144 on the left.
void BuildWalletScreen(Platform::Node& root)
{
    root.SetName(std::string(WalletScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.96f, 0.95f, 0.99f, 1));
    auto& screen = root.AddComponent<WalletScreen>();
    UI::MiddleLabel(UI::TopBandNode(root, "Title", 160, 160, 24, 120), 56, DrawerInk,
                    Platform::HorizontalTextAlignment::Center)
        .SetKeyAndAutoLocalize("profile_wallet_btn");
    screen.SetCloseButton(&CloseButton(root, 24, 24, DrawerInk));
}

} // namespace

// Registers all that the drawer needs, including the pack it instantiates later and the wallet
// screen. It must run before any of these paths is instantiated.
void RunOutScreen::RegisterTemplates(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), BuildRunOutScreen);
    // The same text as PackTemplatePath in the run-out screen's code; change both together, or
    // CreatePacks will ask for a path that is not registered.
    templates.Register("RunOut/RunOutCurrencyPack", [](Platform::Node& root) {
        root.SetName("RunOutCurrencyPack");
        RunOutCurrencyPack::BuildView(root);
    });
    WalletScreen::RegisterTemplate(templates);
}

void WalletScreen::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), BuildWalletScreen);
}

// The close button has to be set before this runs. The template does so while it builds the tree.
void WalletScreen::Start()
{
    BaseScreen::Start();
    if (_closeButton != nullptr)
        _close = _closeButton->onClick.Subscribe([this] { CloseScreen(false); });
}

void WalletScreen::OnDestroy()
{
    // Dropped before the base teardown, because the callback captures this.
    _close.Reset();
    BaseScreen::OnDestroy();
}

} // namespace Orvane::Commerce
