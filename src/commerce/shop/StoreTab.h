#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/commerce/shop/ItemFactory.h"
#include "src/core/config/records/StoreTabsConfig.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class Node;
class ScrollRect;
class TemplateRegistry;
} // namespace Platform

namespace Orvane {
class BaseScreen;
}

namespace Orvane::Commerce {

class ISubscriptionManager;

// A row of store items: one item per row when single, several side by side otherwise.
class StoreContainer : public Platform::Component {
public:
    static constexpr std::string_view SingleTemplatePath = "Store/SingleContainer";
    static constexpr std::string_view MultiTemplatePath = "Store/MultiContainer";

    bool IsSingle() const { return _isSingle; }
    void SetIsSingle(bool isSingle) { _isSingle = isSingle; }

    static void RegisterTemplates(Platform::TemplateRegistry& templates);

private:
    bool _isSingle = true;
};

// A scrolling list of store items that consecutive items of one kind share rows in.
class BaseFactoryTab : public Platform::Component, public IStoreItemsContainer {
public:
    struct Views {
        Platform::Node* content = nullptr;
        Platform::ScrollRect* scrollRect = nullptr;
        Platform::Node* noContent = nullptr;
    };

    void Inject(Platform::Container& container) override;

    Platform::Node* InsertItem(std::string_view templatePath) override;
    void NotifyItemRemoved() override { }
    Platform::ScrollRect* ScrollRect() const { return _views.scrollRect; }

    void SetViews(const Views& views) { _views = views; }
    const Views& GetViews() const { return _views; }

protected:
    Views _views;
    Platform::Container* _container = nullptr;
    StoreContainer* _lastContainer = nullptr;
};

// One store tab: the items of its "store_tabs_config" entry, rebuilt when enabled and when the
// reader's subscriptions change.
class StoreTab : public BaseFactoryTab {
public:
    static constexpr std::string_view LogChannel = "StoreTab";

    void Inject(Platform::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;

    // This tab, or null when it has nothing to show.
    StoreTab* Init(ItemFactory& factory, StoreTabId storeTabId, BaseScreen& parentScreen);
    std::string AnalyticsScreenId() const;

private:
    void DestroyItems();
    void CreateItems();
    void Rebuild();

    ISubscriptionManager* _subscriptionManager = nullptr;
    ItemFactory* _factory = nullptr;
    StoreTabId _storeTabId = StoreTabId::Coins;
    std::optional<StoreTabConfig> _config;
    BaseScreen* _parentScreen = nullptr;
    bool _initialized = false;
    Platform::Subscription _subscriptionsChanged;
};

} // namespace Orvane::Commerce
