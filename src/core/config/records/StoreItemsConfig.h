#pragma once

#include "src/core/config/ConfigBase.h"
#include "platform/di/IInitializable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orvane::Store {

// One store item: its id, product, discount and texts.
struct StoreData {
    std::string name{};
    std::string sku{};
    float discount = 0.0f;
    std::int32_t fakeDiscountAmount = 0;
    std::string badgeId{};
    std::string headerLocalizationKey{};
    std::string descriptionLocalizationKey{};

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&StoreData::name, "name"), Json::Field(&StoreData::sku, "sku"),
                            Json::Field(&StoreData::discount, "discount"),
                            Json::Field(&StoreData::fakeDiscountAmount, "fakeDiscountAmount"),
                            Json::Field(&StoreData::badgeId, "badgeId"),
                            Json::Field(&StoreData::headerLocalizationKey, "headerLocalizationKey"),
                            Json::Field(&StoreData::descriptionLocalizationKey, "descriptionLocalizationKey"));
    }
};

// The items of the store.
struct StoreItemsConfig final : public Config::ConfigRecord<StoreItemsConfig>, public Platform::IInitializable {
    std::vector<StoreData> Items{};

    // Builds the lookup by name; a later entry of a name replaces an earlier one.
    void Initialize() override;
    // Null when there is none.
    const StoreData* TryGetItem(const std::string& name) const;
    // The first entry of the SKU; null when there is none.
    const StoreData* TryGetItemBySku(const std::string& sku) const;

private:
    std::unordered_map<std::string, std::size_t> ItemsByName;

public:
    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&StoreItemsConfig::Items, "Items"));
    }
};

} // namespace Orvane::Store
