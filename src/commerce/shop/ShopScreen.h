#pragma once

#include "platform/runtime/Subscription.h"
#include "src/commerce/IShopScreen.h"
#include "src/commerce/shop/ItemFactory.h"
#include "src/core/config/records/StoreTabsConfig.h"
#include "src/screens/BaseScreen.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {
class Button;
class Node;
class TemplateRegistry;
} // namespace Platform

namespace Orvane {
class TabSelector;
}

namespace Orvane::Commerce {

class ICountersManager;
class StoreTab;

// One tab of a store view.
struct StoreTabData {
    StoreTabId tabId = StoreTabId::Coins;
    StoreTab* tab = nullptr;
    bool isDisabled = false;
};

// A store view's tab strip and its tabs.
struct StoreTabsViews {
    TabSelector* selector = nullptr;
    std::vector<StoreTabData> tabs;
};

// The full-screen shop: the store's tabs of coin packs and subscriptions.
class ShopScreen : public BaseScreen, public IShopScreen {
public:
    static constexpr std::string_view TemplatePath = "Screens/ShopScreen";
    static constexpr std::string_view LogChannel = "ShopScreen";
    static constexpr std::string_view ScreenId = "shop_screen";

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    int SelectedTab() const;
    void SetSelectedTab(int index);
    void SelectTab(StoreTabId tabId, bool animate);
    const std::vector<StoreTabData>& TabsData() const { return _tabsData; }
    const std::vector<StoreTab*>& BuiltTabs() const { return _tabs; }

    void SetViews(Platform::Button* backButton, TabSelector* tabSelector, std::vector<StoreTabData> tabsData)
    {
        _backButton = backButton;
        _tabSelector = tabSelector;
        _tabsData = std::move(tabsData);
    }

    static void RegisterTemplates(Platform::TemplateRegistry& templates);
    // The Coins and Subscriptions strip `top` down from `root`, each tab filling the rest.
    static StoreTabsViews BuildStoreTabs(Platform::Node& root, float top);

private:
    Platform::Button* _backButton = nullptr;
    TabSelector* _tabSelector = nullptr;
    std::vector<StoreTabData> _tabsData;
    std::unique_ptr<ItemFactory> _factory;
    ICountersManager* _countersManager = nullptr;
    std::vector<StoreTab*> _tabs;
    Platform::Subscription _back;
};

} // namespace Orvane::Commerce
