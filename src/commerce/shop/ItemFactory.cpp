/*
 * Turns a store item id into a view by asking a list of parts in order and letting the first that
 * accepts the id build it. Coin packs are looked up in the store items config and filled from its
 * data, while the other parts map an id to a ready template. Dependencies arrive through Inject,
 * which runs before ids are tested, because a coin pack part without a config refuses them.
 * Acceptance is worked out anew on each call, so a subscription bought in the meantime hides its
 * offer at the next query.
 */
#include "src/commerce/shop/ItemFactory.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/bank/ProductAvailabilityChecker.h"
#include "src/commerce/freecoins/FreeCoinsView.h"
#include "src/commerce/premium/PremiumSubscriptionStoreItem.h"
#include "src/commerce/store/StoreItem.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"

#include <algorithm>
#include <cctype>

namespace Orvane::Commerce {

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    // The size check has to come first, because std::equal reads as many characters of text as the
    // prefix holds. The casts keep std::tolower defined for negative char values.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

void CoinPackItemFactoryPart::Inject(Platform::Container& container)
{
    // A failed lookup leaves the field alone, so items or a check set by hand survive a container
    // without these services.
    if (auto* balance = container.TryResolve<Config::GameBalanceController>())
        _items = balance->GetConfig<Store::StoreItemsConfig>(FirebaseNames::StoreItemsConfig);
    // The lambda keeps a bare pointer, so the checker must outlive this part.
    if (auto* checker = container.TryResolve<ProductAvailabilityChecker>())
        _isAvailable = [checker](const std::string& sku) { return checker->IsAvailable(sku); };
}

bool CoinPackItemFactoryPart::CanBeApplied(const std::string& itemId) const
{
    if (!StartsWithIgnoringCase(itemId, _prefix) || !_items)
        return false;
    // The prefix ignores case, but the id goes to the config as written. With no availability
    // check, a configured item counts as available.
    const Store::StoreData* item = _items->TryGetItem(itemId);
    return item != nullptr && (!_isAvailable || _isAvailable(item->sku));
}

void CoinPackItemFactoryPart::Create(const std::string& itemId, IStoreItemsContainer& parent)
{
    const Store::StoreData* item = _items ? _items->TryGetItem(itemId) : nullptr;
    if (item == nullptr) {
        Vessik::LogError("Can't find item with id " + itemId + " in config", LogChannel);
        return;
    }
    // A template without a StoreItem stays in the row, just without data.
    Platform::Node* node = parent.InsertItem(_itemTemplate);
    if (auto* view = node != nullptr ? node->GetComponent<StoreItem>() : nullptr)
        view->SetUp(*item, _analyticsScreenId);
}

const std::string* TemplateStoreItemFactoryPart::TemplateOf(const std::string& itemId) const
{
    // For a duplicate id the first entry wins. The returned pointer leads into _table, which is
    // not changed after construction.
    for (const auto& [id, path] : _table)
        if (id == itemId)
            return &path;
    return nullptr;
}

bool TemplateStoreItemFactoryPart::CanBeApplied(const std::string& itemId) const
{
    return TemplateOf(itemId) != nullptr;
}

void TemplateStoreItemFactoryPart::Create(const std::string& itemId, IStoreItemsContainer& parent)
{
    if (const std::string* path = TemplateOf(itemId))
        parent.InsertItem(*path);
}

void SubscriptionItemFactoryPart::Inject(Platform::Container& container)
{
    _subscriptionManager = container.TryResolve<ISubscriptionManager>();
}

bool SubscriptionItemFactoryPart::CanBeApplied(const std::string& itemId) const
{
    // Ownership is tested before the table. Without a manager, the offers stay available.
    if (_subscriptionManager != nullptr && _subscriptionManager->HasSubscriptionByType(_subscriptionType))
        return false;
    return TemplateStoreItemFactoryPart::CanBeApplied(itemId);
}

std::unique_ptr<ItemFactory> ItemFactory::CreateDefault(Platform::Container& container)
{
    std::vector<std::unique_ptr<IItemFactoryPart>> parts;
    parts.push_back(std::make_unique<CoinPackItemFactoryPart>("coins_pack", std::string(StoreItem::TemplatePath)));
    const std::string premium(PremiumSubscriptionStoreItem::TemplatePath);
    parts.push_back(std::make_unique<SubscriptionItemFactoryPart>(
        std::string(ISubscriptionManager::PremiumType),
        std::vector<std::pair<std::string, std::string>>{{"premium_weekly", premium}, {"premium_yearly", premium}}));
    parts.push_back(std::make_unique<TemplateStoreItemFactoryPart>(
        std::vector<std::pair<std::string, std::string>>{{"free_coins", std::string(FreeCoinsView::TemplatePath)}}));
    auto factory = std::make_unique<ItemFactory>(std::move(parts));
    // Injecting here means callers receive a factory that is ready for queries.
    factory->Inject(container);
    return factory;
}

void ItemFactory::Inject(Platform::Container& container)
{
    for (auto& part : _parts)
        part->Inject(container);
}

bool ItemFactory::CanCreateStoreItem(const std::string& itemId) const
{
    // Asks the parts in the same order and with the same test as CreateStoreItem.
    return std::any_of(_parts.begin(), _parts.end(), [&](const auto& part) { return part->CanBeApplied(itemId); });
}

void ItemFactory::CreateStoreItem(const std::string& itemId, IStoreItemsContainer& parent,
                                  const std::string& analyticsScreenId)
{
    for (auto& part : _parts)
        if (part->CanBeApplied(itemId)) {
            // Must precede Create, where the coin pack part passes the screen id to the view.
            part->SetAnalyticsScreenId(analyticsScreenId);
            part->Create(itemId, parent);
            return;
        }
}

} // namespace Orvane::Commerce
