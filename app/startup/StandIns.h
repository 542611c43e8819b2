#pragma once

#include "platform/runtime/Event.h"
#include "src/commerce/IAccountRestoreFromSubscriptionManager.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/ISubscriptionsReceiver.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/community/IUgmcClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane::Startup {

// What services of the regular phase need from subsystems still to come (subscriptions):
// nothing fails, nothing is open, nothing opens.

// The back end never reported a subscription, and nothing can be bought.
class NoSubscriptionManager final : public Commerce::ISubscriptionManager {
public:
    Platform::Event<>& OnSubscriptionsChanged() override { return _subscriptionsChanged; }
    std::shared_ptr<const std::vector<std::shared_ptr<Protocol::SubscriptionResource>>>
    GetActiveSubscriptions() const override
    {
        return _none;
    }
    bool HasSubscriptionBySku(std::string_view) override { return false; }
    bool HasSubscriptionByType(std::string_view) override { return false; }
    void PurchaseProduct(const std::string&, const std::optional<std::string>&) override { }
    void OpenNativeSubscriptionScreen() override { }

private:
    Platform::Event<> _subscriptionsChanged;
    std::shared_ptr<const std::vector<std::shared_ptr<Protocol::SubscriptionResource>>> _none =
        std::make_shared<const std::vector<std::shared_ptr<Protocol::SubscriptionResource>>>();
};

// Nothing keeps the subscriptions a purchase confirmation carried yet.
class NoSubscriptionsReceiver final : public Commerce::ISubscriptionsReceiver {
public:
    void UpdateSubscriptions(const Protocol::ValueList<Protocol::SubscriptionResource>&) override { }
};

// No account is restored from a store subscription yet.
class NoAccountRestoreFromSubscription final : public Commerce::IAccountRestoreFromSubscriptionManager {
public:
    Platform::Task<bool> TryRestoreAccount(Commerce::TransactionData, Platform::CancellationToken) override
    {
        return Platform::Task<bool>::FromResult(false);
    }
};

// No counter is on screen yet.

} // namespace Orvane::Startup
