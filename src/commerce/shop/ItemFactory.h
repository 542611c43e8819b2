#pragma once

#include "src/core/config/records/StoreItemsConfig.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class Container;
class Node;
} // namespace Platform

namespace Orvane::Commerce {

class ISubscriptionManager;

// Where store items go: a tab that groups them into single and multi-element rows.
class IStoreItemsContainer {
public:
    virtual ~IStoreItemsContainer() = default;
    // Instantiates the template into the right row; null when the template is unknown.
    virtual Platform::Node* InsertItem(std::string_view templatePath) = 0;
    virtual void NotifyItemRemoved() = 0;
};

// One way of turning a store item id into a view.
class IItemFactoryPart {
public:
    virtual ~IItemFactoryPart() = default;
    virtual void Inject(Platform::Container& /*container*/) { }
    virtual bool CanBeApplied(const std::string& itemId) const = 0;
    virtual void Create(const std::string& itemId, IStoreItemsContainer& parent) = 0;
    virtual void SetAnalyticsScreenId(const std::string& /*screenId*/) { }
};

// A coin pack described in the store items record, for ids with the part's prefix.
class CoinPackItemFactoryPart : public IItemFactoryPart {
public:
    static constexpr std::string_view LogChannel = "CoinPackItemFactoryPart";

    CoinPackItemFactoryPart(std::string prefix, std::string itemTemplate)
        : _prefix(std::move(prefix)), _itemTemplate(std::move(itemTemplate))
    {
    }

    void Inject(Platform::Container& container) override;
    bool CanBeApplied(const std::string& itemId) const override;
    void Create(const std::string& itemId, IStoreItemsContainer& parent) override;
    void SetAnalyticsScreenId(const std::string& screenId) override { _analyticsScreenId = screenId; }

    // For a store without the app's product checker.
    void SetIsAvailable(std::function<bool(const std::string& sku)> isAvailable)
    {
        _isAvailable = std::move(isAvailable);
    }
    void SetItems(std::shared_ptr<Store::StoreItemsConfig> items) { _items = std::move(items); }

private:
    std::string _prefix;
    std::string _itemTemplate;
    std::shared_ptr<Store::StoreItemsConfig> _items;
    std::function<bool(const std::string& sku)> _isAvailable;
    std::string _analyticsScreenId;
};

// Ready-made views by item id.
class TemplateStoreItemFactoryPart : public IItemFactoryPart {
public:
    explicit TemplateStoreItemFactoryPart(std::vector<std::pair<std::string, std::string>> table)
        : _table(std::move(table))
    {
    }

    bool CanBeApplied(const std::string& itemId) const override;
    void Create(const std::string& itemId, IStoreItemsContainer& parent) override;
    void SetAnalyticsScreenId(const std::string& screenId) override { _analyticsScreenId = screenId; }

private:
    const std::string* TemplateOf(const std::string& itemId) const;

    std::vector<std::pair<std::string, std::string>> _table;
    std::string _analyticsScreenId;
};

// Subscription offers, shown only while the reader does not own that subscription.
class SubscriptionItemFactoryPart : public TemplateStoreItemFactoryPart {
public:
    SubscriptionItemFactoryPart(std::string subscriptionType, std::vector<std::pair<std::string, std::string>> table)
        : TemplateStoreItemFactoryPart(std::move(table)), _subscriptionType(std::move(subscriptionType))
    {
    }

    void Inject(Platform::Container& container) override;
    bool CanBeApplied(const std::string& itemId) const override;

private:
    std::string _subscriptionType;
    ISubscriptionManager* _subscriptionManager = nullptr;
};

// Turns store item ids into views through its parts, the first that accepts an id winning.
class ItemFactory {
public:
    explicit ItemFactory(std::vector<std::unique_ptr<IItemFactoryPart>> parts) : _parts(std::move(parts)) { }

    // The app's parts: coin packs, then the premium offers.
    static std::unique_ptr<ItemFactory> CreateDefault(Platform::Container& container);

    void Inject(Platform::Container& container);
    bool CanCreateStoreItem(const std::string& itemId) const;
    void CreateStoreItem(const std::string& itemId, IStoreItemsContainer& parent, const std::string& analyticsScreenId);

    const std::vector<std::unique_ptr<IItemFactoryPart>>& Parts() const { return _parts; }

private:
    std::vector<std::unique_ptr<IItemFactoryPart>> _parts;
};

} // namespace Orvane::Commerce
