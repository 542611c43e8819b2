/*
 * Wraps a BankController in the StoreBank callables and runs the purchase step that store views
 * share. Views get their bank through From, which prefers a bound StoreBank to one built around
 * the container's controller. The callables keep a reference or pointer to that controller or
 * container, so it has to outlive their use. ProductData and StartPurchase accept callables that
 * were left unset.
 */
#include "src/commerce/store/StoreBank.h"

#include "platform/di/Container.h"
#include "src/commerce/bank/BankController.h"
#include "src/community/ILoginController.h"
#include "src/core/config/records/ProductsConfig.h"
#include "src/engagement/IAnalyticsController.h"

namespace Orvane::Commerce {

StoreBank StoreBank::Of(BankController& bank)
{
    // The lambdas are matched to the struct's members by position, so they must stay in the order
    // in which the header declares those members.
    return StoreBank{[&bank] { return bank.Status() == BankController::StatusType::Ready; },
                     [&bank](Platform::CancellationToken token) { return bank.WaitForStatusReady(std::move(token)); },
                     [&bank](const std::string& sku, std::pair<const Platform::Sdk::BillingProduct*, Reward>& data) {
                         return bank.TryGetProductDataForStore(sku, data);
                     },
                     [&bank](const std::string& sku) { return bank.GetBillingProduct(sku); },
                     [&bank](const std::string& sku) { bank.PurchaseProduct(sku, ""); },
                     [&bank] { bank.RecoverInterruptedPurchases(false).Forget(); }};
}

StoreBank StoreBank::Deferred(Platform::Container& container)
{
    Platform::Container* c = &container;
    // Builds a short-lived StoreBank through Of just to ask it, so the test for readiness is
    // written in one place.
    return StoreBank{[c] { return Of(c->Resolve<BankController>()).isReady(); },
                     [c](Platform::CancellationToken token) {
                         return c->Resolve<BankController>().WaitForStatusReady(std::move(token));
                     },
                     [c](const std::string& sku, std::pair<const Platform::Sdk::BillingProduct*, Reward>& data) {
                         return c->Resolve<BankController>().TryGetProductDataForStore(sku, data);
                     },
                     [c](const std::string& sku) { return c->Resolve<BankController>().GetBillingProduct(sku); },
                     [c](const std::string& sku) { c->Resolve<BankController>().PurchaseProduct(sku, ""); },
                     [c] { c->Resolve<BankController>().RecoverInterruptedPurchases(false).Forget(); }};
}

StoreBank StoreBank::From(Platform::Container& container)
{
    // The result is a copy of the bound struct, so rebinding or changing the original later does
    // not reach a view that already has its bank.
    if (auto* scripted = container.TryResolve<StoreBank>())
        return *scripted;
    return Of(container.Resolve<BankController>());
}

std::pair<const Platform::Sdk::BillingProduct*, Reward> StoreBank::ProductData(const std::string& sku) const
{
    std::pair<const Platform::Sdk::BillingProduct*, Reward> data{nullptr, Reward{}};
    // A failed lookup returns a fresh pair, not `data`, so anything the callable wrote before
    // returning false is dropped.
    if (!tryGetProductDataForStore || !tryGetProductDataForStore(sku, data))
        return {nullptr, Reward{}};
    return data;
}

void StoreBank::StartPurchase(const std::string& sku, const std::string& analyticsScreenId,
                              Login::ILoginController* login, Analytics::IAnalyticsController* analytics,
                              const Bank::ProductsConfig* productsConfig) const
{
    // The tap ends with the prompt: no event is sent and no purchase starts, so buying takes
    // another tap after signing in.
    if (login != nullptr && login->IsStorePurchaseLoginNeed()) {
        login->ShowLogInPopup(nullptr, "", "");
        return;
    }
    // Sent before the purchase starts, so it counts attempts and not completed purchases. Without
    // a products config the revenue is reported as 0.0.
    if (analytics != nullptr)
        analytics->SendEvent("purchase_initiated",
                             {{"sku", sku},
                              {"screen_id", analyticsScreenId},
                              {"revenue_in_usd", productsConfig ? productsConfig->GetProductPrice(sku) : 0.0}});
    if (purchaseProduct)
        purchaseProduct(sku);
}

} // namespace Orvane::Commerce
