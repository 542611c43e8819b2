#pragma once

#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/sdk/IStoreBilling.h"
#include "src/backend/records/responses/GetSubscriptionsListResponse.h"
#include "src/backend/requests/RequestWrapper.h"
#include "src/backend/requests/catalogue/GetSubscriptionsListRequest.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/ISubscriptionsReceiver.h"
#include "src/core/time/ISlowUpdate.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {
class ITimeManager;
}

namespace Orvane::Commerce {

// The single source of the reader's subscriptions: the back end's list, lists that purchase
// and reward answers carry, and a local watch over expiry times that asks the back end again.
class SubscriptionManager final : public ISubscriptionManager,
                                  public ISubscriptionsReceiver,
                                  public ISlowUpdate,
                                  public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "SubscriptionManager";
    enum class SubscriptionStatus { NotActive = 0, Active = 1, ActiveButExpired = 2 };
    using SubscriptionList = std::vector<std::shared_ptr<Protocol::SubscriptionResource>>;

    // What is used of the bank, so the list logic runs without a store.
    struct Bank {
        std::function<bool()> isReady;
        std::function<void(const std::string& sku, const std::string& offer)> purchase;
        std::function<const Platform::Sdk::BillingProduct*(const std::string& sku)> getBillingProduct;
    };

    struct Dependencies {
        Platform::Event<>& userChanged;
        Protocol::IGameClient& gameClient;
        // Raised when any back-end call is answered with status 402.
        Platform::Event<>& subscriptionRequired;
        const ITimeManager& timeManager;
        Bank bank;
        std::function<void(const std::string& url)> openUrl;
        // The store's web address and the app's package on it.
        std::string storeWebAddress;
        std::string packageId;
    };

    explicit SubscriptionManager(Dependencies dependencies);
    SubscriptionManager(const SubscriptionManager&) = delete;
    SubscriptionManager& operator=(const SubscriptionManager&) = delete;

    void Initialize() override;

    Platform::Event<>& OnSubscriptionsChanged() override { return _onSubscriptionsChanged; }
    std::shared_ptr<const SubscriptionList> GetActiveSubscriptions() const override { return _subscriptions; }
    bool HasSubscriptionBySku(std::string_view sku) override;
    bool HasSubscriptionByType(std::string_view type) override;
    // Only while the bank is ready and knows the product as a subscription.
    const Platform::Sdk::BillingProduct* GetProductSubscriptionInfo(const std::string& sku) const;
    void PurchaseProduct(const std::string& sku, const std::optional<std::string>& offer) override;
    Platform::Task<bool> EnsureSubscriptionActiveByTypeAsync(std::string type) override;
    Platform::Task<> WaitForRefreshInProgressAsync() override;
    void OpenNativeSubscriptionScreen() override;

    void UpdateSubscriptions(const Protocol::ValueList<Protocol::SubscriptionResource>& subscriptions) override;
    void SlowUpdate() override { ValidateSubscriptions(); }

    SubscriptionStatus GetSubscriptionStatus(const Protocol::SubscriptionResource& subscription) const;
    // The list is asked for again unless a send is already on its way.
    void RefreshSubscriptions();
    Platform::Task<bool> RefreshSubscriptionsAsync();

private:
    // An expired subscription still counts while the refresh it starts is on its way.
    bool IsHeld(const Protocol::SubscriptionResource& subscription);
    void OnResponse(const std::shared_ptr<Protocol::GetSubscriptionsListResponse>& response);
    void OnUserChanged();
    void Take(std::shared_ptr<SubscriptionList> list);
    void ConstructDictionaries();
    void ValidateSubscriptions();
    void SendAgain();
    static bool IsSubscriptionsEquals(const SubscriptionList* left, const SubscriptionList* right);
    static Platform::Task<bool> Ensure(SubscriptionManager* self, std::string type);

    Dependencies _d;
    Platform::Event<> _onSubscriptionsChanged;
    std::shared_ptr<SubscriptionList> _subscriptions;
    std::optional<std::map<std::string, std::shared_ptr<Protocol::SubscriptionResource>, std::less<>>>
        _subscriptionsBySku;
    std::optional<std::map<std::string, std::vector<std::shared_ptr<Protocol::SubscriptionResource>>, std::less<>>>
        _subscriptionsByType;
    std::optional<Platform::TaskCompletionSource<bool>> _refreshCompletionSource;
    std::unique_ptr<Protocol::RequestWrapper<Protocol::GetSubscriptionsListResponse>>
        _getSubscriptionsListRequestWrapper;
    // A send of the list is on its way; a plain refresh waits for it instead of replacing it.
    bool _sendInFlight = false;
    bool _sending = false;
    std::vector<Platform::Subscription> _eventSubscriptions;
};

} // namespace Orvane::Commerce
