/*
 * Compares premium ownership with a flag stored for the account whenever subscriptions change, and
 * celebrates when it goes from false to true. Losing premium clears the flag, which makes the next
 * gain count again. Initialize has to run first: it subscribes and fetches the config that
 * IsWeekly falls back on.
 */
#include "src/commerce/premium/PremiumSubscriptionManager.h"

#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/premium/PremiumSubscriptionManagerData.h"
#include "src/core/storage/AccountSpecificStorage.h"

namespace Orvane::Commerce {

PremiumSubscriptionManager::PremiumSubscriptionManager(Dependencies dependencies) : _d(std::move(dependencies)) { }

void PremiumSubscriptionManager::Initialize()
{
    _subscriptionsChanged =
        _d.subscriptionManager.OnSubscriptionsChanged().Subscribe([this] { OnSubscriptionsChanged(); });
    if (_d.config)
        _config = _d.config();
}

void PremiumSubscriptionManager::Dispose()
{
    _subscriptionsChanged.Reset();
}

void PremiumSubscriptionManager::OnSubscriptionsChanged()
{
    const bool has = _d.subscriptionManager.HasSubscriptionByType(ISubscriptionManager::PremiumType);
    auto data = _d.accountSpecificStorage.GetOrNew<PremiumSubscriptionManagerData>();
    if (data && data->hasPremium != has) {
        data->hasPremium = has;
        if (has && _d.playCelebration)
            _d.playCelebration(IsWeekly());
        _d.accountSpecificStorage.Save();
    }
    // Sent even when the flag did not change, so listeners must accept repeated notifications.
    _onBannersVisibilityChanged.Invoke();
}

// Takes the SKU of the first active premium record and asks the store for its period. Only a unit
// of "week" with a count of 1 is weekly; two weeks are not. If the bank is not ready, or the
// product is unknown or has no unit, owning the config's weekly SKU decides.
bool PremiumSubscriptionManager::IsWeekly()
{
    std::string sku;
    if (auto list = _d.subscriptionManager.GetActiveSubscriptions())
        for (const auto& subscription : *list)
            if (subscription && subscription->isActive && subscription->type == ISubscriptionManager::PremiumType) {
                sku = subscription->skuName;
                break;
            }
    if (_d.bank.isReady && _d.bank.isReady() && _d.bank.getBillingProduct)
        if (const Platform::Sdk::BillingProduct* product = _d.bank.getBillingProduct(sku);
            product != nullptr && !product->subscriptionPeriodUnit.empty())
            return product->subscriptionPeriodUnit == "week" && product->subscriptionPeriodCount == 1;
    return _config && _d.subscriptionManager.HasSubscriptionBySku(_config->weeklySubscription.sku);
}

bool PremiumSubscriptionManager::IsBannerHidden(const std::string& bannerId)
{
    return bannerId == PremiumBannerId &&
           _d.subscriptionManager.HasSubscriptionByType(ISubscriptionManager::PremiumType);
}

} // namespace Orvane::Commerce
