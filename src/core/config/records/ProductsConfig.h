#pragma once

#include "src/core/config/ConfigBase.h"
#include "platform/di/IInitializable.h"
#include "src/core/config/NamedEnumConverter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orvane::Bank {

enum class ProductCategory : std::int32_t { Bank = 0, Ads = 1 };

enum class ProductType : std::int32_t { None = 0, Consumable = 1, NonConsumable = 2, Subscription = 3 };

// One product: its store id, category, billing type and revenue price in US dollars.
struct ProductConfig {
    std::string sku{};
    bool isEnabled = true;
    ProductCategory category = ProductCategory::Bank;
    ProductType type = ProductType::None;
    double price = 0.0;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&ProductConfig::sku, "sku"),
                            Json::Field(&ProductConfig::isEnabled, "isEnabled"),
                            Json::Field(&ProductConfig::category, "category"),
                            Json::Field(&ProductConfig::type, "type"), Json::Field(&ProductConfig::price, "price"));
    }
};

// Everything the app sells or gives away.
struct ProductsConfig final : public Config::ConfigRecord<ProductsConfig>, public Platform::IInitializable {
    std::vector<ProductConfig> products{};
    std::vector<ProductConfig> testProducts{};

    static constexpr std::string_view LogChannel = "ProductsConfig";

    // Builds the SKU lookup; the first entry of a SKU wins.
    void Initialize() override;
    // Null for an unknown SKU.
    const ProductConfig* GetProductConfig(const std::string& sku) const;
    // Rounded to cents, halves to even; 0 (logged) for an unknown SKU.
    double GetProductPrice(const std::string& id) const;

private:
    std::unordered_map<std::string, std::size_t> _productCache;

public:
    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(Json::Field(&ProductsConfig::products, "products"),
                                                 Json::Field(&ProductsConfig::testProducts, "testProducts"));
    }
};

} // namespace Orvane::Bank

ORVANE_NAMED_ENUM(Orvane::Bank::ProductCategory, "Bank", "Ads");
ORVANE_NAMED_ENUM(Orvane::Bank::ProductType, "None", "Consumable", "NonConsumable", "Subscription");
