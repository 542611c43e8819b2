#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "platform/sdk/IStoreBilling.h"
#include "src/commerce/Reward.h"

#include <functional>
#include <string>
#include <utility>

namespace Platform {
class Container;
}
namespace Orvane::Analytics {
class IAnalyticsController;
}
namespace Orvane::Bank {
struct ProductsConfig;
}
namespace Orvane::Login {
class ILoginController;
}

namespace Orvane::Commerce {

class BankController;

// What the store's views use of the bank, so a view can also run over a scripted store.
struct StoreBank {
    std::function<bool()> isReady;
    std::function<Platform::Task<bool>(Platform::CancellationToken)> waitForStatusReady;
    std::function<bool(const std::string& sku, std::pair<const Platform::Sdk::BillingProduct*, Reward>& data)>
        tryGetProductDataForStore;
    std::function<const Platform::Sdk::BillingProduct*(const std::string& sku)> getBillingProduct;
    std::function<void(const std::string& sku)> purchaseProduct;
    // Fire and forget: finishes stored transactions at the store.
    std::function<void()> recoverInterruptedPurchases;

    static StoreBank Of(BankController& bank);
    // Finds the bank at each call, for services built before the bank.
    static StoreBank Deferred(Platform::Container& container);
    // The container's own override when a test bound one, else the container's bank.
    static StoreBank From(Platform::Container& container);

    // The store's product of `sku` with its reward; the product is null when the bank has none.
    std::pair<const Platform::Sdk::BillingProduct*, Reward> ProductData(const std::string& sku) const;
    // A store view's tap on a pack: a guest who must sign in to buy is asked to, else the purchase
    // is reported to analytics with the pack's configured price and started.
    void StartPurchase(const std::string& sku, const std::string& analyticsScreenId, Login::ILoginController* login,
                       Analytics::IAnalyticsController* analytics, const Bank::ProductsConfig* productsConfig) const;
};

} // namespace Orvane::Commerce
