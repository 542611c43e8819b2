#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/backend/records/SubscriptionResource.h"

namespace Orvane::Commerce {

// The reader's subscriptions as the back end last reported them.
class ISubscriptionManager {
public:
    // Every feature asks for this type.
    static constexpr std::string_view PremiumType = "premium";

    virtual ~ISubscriptionManager() = default;

    // Raised only when a list that differs from the stored one was taken.
    virtual Platform::Event<>& OnSubscriptionsChanged() = 0;
    // The stored list sorted by id, inactive records included; null before the first list.
    virtual std::shared_ptr<const std::vector<std::shared_ptr<Protocol::SubscriptionResource>>>
    GetActiveSubscriptions() const = 0;
    // Not const: a subscription found past its expiry asks the back end again.
    virtual bool HasSubscriptionBySku(std::string_view sku) = 0;
    virtual bool HasSubscriptionByType(std::string_view type) = 0;
    // Through the bank, once the bank is ready; otherwise nothing happens.
    virtual void PurchaseProduct(const std::string& sku, const std::optional<std::string>& offer) = 0;
    // True when a subscription of the type is in force, asking the back end again first when
    // the only ones left are past their expiry.
    virtual Platform::Task<bool> EnsureSubscriptionActiveByTypeAsync(std::string type) = 0;
    // The pending awaited refresh, or a completed task.
    virtual Platform::Task<> WaitForRefreshInProgressAsync() = 0;
    // The store's own page where the reader manages the subscriptions.
    virtual void OpenNativeSubscriptionScreen() = 0;
};

} // namespace Orvane::Commerce
