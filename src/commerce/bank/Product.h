#pragma once

#include "src/commerce/Reward.h"
#include "src/core/config/records/ProductsConfig.h"

#include <string>
#include <utility>

namespace Orvane::Commerce {

// One configured SKU; its reward is all zero until the back end's SKU list has been loaded.
class Product {
public:
    Product(std::string sku, Bank::ProductCategory category, Bank::ProductType type)
        : _sku(std::move(sku)), _category(category), _type(type)
    {
    }

    const std::string& Sku() const { return _sku; }
    Bank::ProductCategory Category() const { return _category; }
    Bank::ProductType Type() const { return _type; }
    const Commerce::Reward& Reward() const { return _reward; }
    void UpdateReward(const Commerce::Reward& reward) { _reward = reward; }

private:
    std::string _sku;
    Bank::ProductCategory _category;
    Bank::ProductType _type;
    Commerce::Reward _reward;
};

} // namespace Orvane::Commerce
