/*
 * Finds store items by name through a map of list positions and by SKU through a scan of the list.
 * Initialize must run before lookups by name and again whenever Items changes.
 */
#include "src/core/config/records/StoreItemsConfig.h"

namespace Orvane::Store {

void StoreItemsConfig::Initialize()
{
    ItemsByName.clear();
    ItemsByName.reserve(Items.size());
    // For one name at positions 1 and 4, the map ends up with 4.
    for (std::size_t i = 0; i < Items.size(); ++i)
        ItemsByName.insert_or_assign(Items[i].name, i);
}

const StoreData* StoreItemsConfig::TryGetItem(const std::string& name) const
{
    const auto found = ItemsByName.find(name);
    return found == ItemsByName.end() ? nullptr : &Items[found->second];
}

const StoreData* StoreItemsConfig::TryGetItemBySku(const std::string& sku) const
{
    for (const StoreData& item : Items)
        if (item.sku == sku)
            return &item;
    return nullptr;
}

} // namespace Orvane::Store
