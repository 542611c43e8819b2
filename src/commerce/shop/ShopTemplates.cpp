/*
 * Builds the shop's node tree in code and registers it as a template. The screen gets a title bar
 * with a back button, below it a strip of two tab buttons, and under the strip one panel per tab
 * with a scrolling list. BuildStoreTabs takes the root and the strip's offset and returns the
 * selector with the tab data, which the screen then receives through SetViews. Button, panel and
 * tab id are tied together by their shared index, so the order of creation matters.
 */
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/commerce/shop/RestorePurchasesButton.h"
#include "src/commerce/shop/ShopScreen.h"
#include "src/commerce/shop/StoreTab.h"
#include "src/commerce/shop/SubscriptionStoreTabNewContentIndicator.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/screens/tabs/TabSelectorButtonWithColorTransition.h"
#include "src/ui/helpers/TemplateNodes.h"

#include <array>

namespace Orvane::Commerce {

namespace {

const Platform::Color ShopInk(0.12f, 0.1f, 0.2f, 1);
const Platform::Color ShopMuted(0.5f, 0.48f, 0.56f, 1);
const Platform::Color ShopAccent(0.36f, 0.26f, 0.62f, 1);
const Platform::Color ShopPage(0.95f, 0.94f, 0.98f, 1);
const Platform::Color ShopClear(0, 0, 0, 0);
constexpr float ShopBarHeight = 150;
constexpr float ShopTabsHeight = 120;

// A tab's scrolling list with its no-content line.
StoreTab& BuildTabPanel(Platform::Node& panel)
{
    Platform::Node& viewport = panel.CreateChild("List");
    viewport.Transform().FillParent();
    viewport.AddComponent<Platform::RectMask2D>();
    auto& scroll = viewport.AddComponent<Platform::ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    Platform::Node& content = viewport.CreateChild("Content");
    Platform::RectTransform& contentRect = content.Transform();
    // Anchored along the viewport's top edge with the pivot at the top, the content keeps its
    // upper edge in place and grows downward.
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    // A zero delta makes the content as wide as the viewport. Its height comes from the size
    // fitter below, which follows the column's preferred height and so gives the scroll view its
    // range.
    contentRect.SetSizeDelta({0, 0});
    auto& column = content.AddComponent<Platform::VerticalLayoutGroup>();
    column.SetPadding({40, 40, 40, 60});
    column.SetSpacing(24);
    column.SetChildForceExpandWidth(true);
    column.SetChildForceExpandHeight(false);
    content.AddComponent<Platform::ContentSizeFitter>().SetVerticalFit(
        Platform::ContentSizeFitter::FitMode::PreferredSize);
    scroll.SetViewport(&viewport.Transform());
    scroll.SetContent(&contentRect);

    Platform::Node& empty = UI::TopBandNode(panel, "NoContent", 60, 60, 200, 90);
    UI::MiddleLabel(empty, 44, ShopMuted, Platform::HorizontalTextAlignment::Center)
        .SetKeyAndAutoLocalize("store_no_content");
    // Starts hidden and is handed to the tab below.
    empty.SetActive(false);

    auto& tab = panel.AddComponent<StoreTab>();
    // The order is content, scroll view, no-content node.
    tab.SetViews({&content, &scroll, &empty});
    return tab;
}

void BuildShopScreen(Platform::Node& root)
{
    root.SetName(std::string(IShopScreen::ScreenType));
    root.Transform().FillParent();
    root.AddComponent<Platform::Image>().SetColor(ShopPage);
    auto& screen = root.AddComponent<ShopScreen>();

    Platform::Button& backButton = UI::BackTitleBar(root, ShopBarHeight, "main_tab_shop", ShopInk);

    // The bar's height is passed as the strip's offset, so the strip begins where the bar ends.
    StoreTabsViews tabs = ShopScreen::BuildStoreTabs(root, ShopBarHeight);
    screen.SetViews(&backButton, tabs.selector, std::move(tabs.tabs));
}

// Below the subscription offers; it hides itself on its first frame.
void BuildRestorePurchasesButton(Platform::Node& parent)
{
    Platform::Node& restore = parent.CreateChild("RestorePurchases");
    // Anchored to the panel's bottom edge: the offsets leave 240 free on both sides and span 40 to
    // 140 above the edge, a height of 100.
    restore.Transform().SetAnchorMin({0, 0});
    restore.Transform().SetAnchorMax({1, 0});
    restore.Transform().SetOffsetMin({240, 40});
    restore.Transform().SetOffsetMax({-240, 140});
    restore.AddComponent<Platform::Image>().SetColor(Platform::Color(0.92f, 0.91f, 0.96f, 1));
    auto& button = restore.AddComponent<RestorePurchasesButton>();
    button.SetButton(&restore.AddComponent<Platform::Button>());
    Platform::Node& label = restore.CreateChild("Label");
    label.Transform().FillParent();
    UI::KeyLabel(label, "profile_restore_btn", 38, ShopInk, Platform::HorizontalTextAlignment::Center);
}

} // namespace

StoreTabsViews ShopScreen::BuildStoreTabs(Platform::Node& root, float top)
{
    Platform::Node& strip = UI::TopBandNode(root, "Tabs", 0, 0, top, ShopTabsHeight);
    strip.AddComponent<Platform::Image>().SetColor(Platform::Color::White());
    // Both arrays follow the order of StoreTabId, because the loop index is cast to that type
    // below.
    const std::array<const char*, 2> keys = {"store_tab_coins", "store_tab_subscriptions"};
    const std::array<const char*, 2> names = {"Coins", "Subscriptions"};
    std::vector<TabSelectorButton*> buttons;
    std::vector<Platform::CanvasGroup*> panels;
    std::vector<StoreTabData> tabs;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Platform::Node& node = strip.CreateChild(names[i]);
        // Splits the strip evenly: the first button spans 0 to 0.5 of the width, the second 0.5 to
        // 1. The divisor is the number of tabs and has to change along with the arrays.
        node.Transform().SetAnchorMin({static_cast<float>(i) / 2.0f, 0});
        node.Transform().SetAnchorMax({static_cast<float>(i + 1) / 2.0f, 1});
        node.Transform().SetOffsetMin({0, 0});
        node.Transform().SetOffsetMax({0, 0});
        // Fully transparent, so the strip's white shows through.
        node.AddComponent<Platform::Image>().SetColor(ShopClear);
        auto& button = node.AddComponent<TabSelectorButtonWithColorTransition>();
        button.SetButton(&node.AddComponent<Platform::Button>());
        UI::MiddleLabel(node, 42, ShopMuted, Platform::HorizontalTextAlignment::Center).SetKeyAndAutoLocalize(keys[i]);
        button.SetColors(ShopAccent, ShopMuted);
        // Looks up the Text on this same node, so it must come after the label is made.
        button.SetColorChangingElements({node.GetComponent<Platform::Text>()});
        Platform::Node& dot = UI::TopLeftNode(node, "NewContent", 440, 28, 18, 18);
        UI::ColorFill(dot, Platform::Color(0.9f, 0.2f, 0.25f, 1));
        // The dot starts hidden and is given to the button as its new-content indicator.
        dot.SetActive(false);
        button.SetNewContentIndicator(&dot);
        buttons.push_back(&button);

        Platform::Node& panel = root.CreateChild(std::string(names[i]) + "Panel");
        panel.Transform().FillParent();
        // Lowers the panel's upper edge to just under the strip. With the shop's offset of 150
        // that is 150 + 120 = 270 from the top.
        panel.Transform().SetOffsetMax({0, -(top + ShopTabsHeight)});
        panels.push_back(&panel.AddComponent<Platform::CanvasGroup>());
        // The tab data keeps a pointer to a component on the panel, so it is valid only as long as
        // that node lives.
        tabs.push_back({static_cast<StoreTabId>(i), &BuildTabPanel(panel), false});
    }
    // The last panel pushed is the Subscriptions one, so adding a tab after it would move this
    // button.
    BuildRestorePurchasesButton(panels.back()->GetNode());
    auto& selector = strip.AddComponent<TabSelector>();
    // Buttons and panels were pushed in the same loop pass, so one index selects a matching pair.
    selector.SetButtons(buttons);
    selector.SetTabs(panels);
    strip.AddComponent<SubscriptionStoreTabNewContentIndicator>().SetTabSelector(&selector);
    return {&selector, std::move(tabs)};
}

void ShopScreen::RegisterTemplates(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), BuildShopScreen);
    // The tabs' row containers are templates too, so they are registered along with the screen.
    StoreContainer::RegisterTemplates(templates);
}

} // namespace Orvane::Commerce
