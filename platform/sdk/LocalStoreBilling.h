#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/sdk/IBillingCatalogue.h"
#include "platform/sdk/IStoreBilling.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class HttpClient;
class INativeAlerts;
} // namespace Platform

namespace Platform::Sdk {

struct LocalStoreBillingOptions {
    // The store's server: "/store/products" and "/store/orders" below it.
    std::string storeRoot;
    // The store user; when empty, the id kept in `userFile` (made up on first use).
    std::string userId;
    std::filesystem::path userFile;
    bool available = true;
};

// Local stand-in for the phone store's billing, its store side served by the development back
// end. A buy asks in the window's alert dialog: "Buy" purchases, "Pay later" leaves the order
// pending until the store settles it (looked at every 5 s and on focus), "Decline" fails it and
// "Cancel" is the user's cancel. Main thread only.
class LocalStoreBilling final : public IStoreBilling, public IBillingCatalogue {
public:
    static constexpr const char* Domain = "LocalStore";
    static constexpr double PendingPollMs = 5000.0;

    LocalStoreBilling(HttpClient& http, INativeAlerts* alerts, LocalStoreBillingOptions options);
    ~LocalStoreBilling() override;
    LocalStoreBilling(const LocalStoreBilling&) = delete;
    LocalStoreBilling& operator=(const LocalStoreBilling&) = delete;

    bool IsAvailable() const override { return _options.available; }
    void Initialize(std::vector<BillingProductDefinition> definitions) override;
    Event<std::vector<std::string>, std::optional<BillingError>>& OnInitialized() override { return _onInitialized; }
    void Buy(const std::string& productId, const BillingPurchaseOptions& options) override;
    Event<std::vector<BillingTransaction>>& OnTransactionsUpdated() override { return _onTransactionsUpdated; }
    std::vector<BillingTransaction> CurrentTransactions() const override;
    void FinishTransactions(const std::vector<BillingTransaction>& transactions) override;
    void RestorePurchases() override;
    Event<std::optional<std::vector<BillingTransaction>>, std::optional<BillingError>>& OnRestoreCompleted() override
    {
        return _onRestoreCompleted;
    }
    const BillingProduct* GetProduct(const std::string& productId) const override;

    std::optional<BillingProductPrice> GetProductPrice(const std::string& productId) const override;

    const std::string& UserId() const { return _userId; }
    // Looks at the pending orders now, as a focus gain does.
    void CheckPendingOrders();

private:
    struct Order;

    Task<> RunInitialize(std::vector<BillingProductDefinition> definitions, CancellationToken token);
    Task<> RunBuy(std::string productId, BillingPurchaseOptions options, std::string state, CancellationToken token);
    Task<> RunFinish(std::string orderId, CancellationToken token);
    Task<> RunRestore(CancellationToken token);
    Task<> RunCheckPending(CancellationToken token);
    Task<> PollPending(CancellationToken token);
    // The user's orders at the store, or none with the error.
    Task<std::optional<std::vector<Order>>> FetchOrders(CancellationToken token, std::optional<BillingError>* error);
    void ShowDialog(const std::string& productId, const BillingPurchaseOptions& options);
    void Report(std::vector<BillingTransaction> transactions);
    BillingTransaction Failed(const std::string& productId, BillingErrorCode code, std::string description) const;
    BillingTransaction FromOrder(const Order& order) const;
    void Remember(const BillingTransaction& transaction);
    std::string UrlOf(const std::string& path) const;

    HttpClient& _http;
    INativeAlerts* _alerts;
    LocalStoreBillingOptions _options;
    std::string _userId;
    bool _initialized = false;
    bool _dialogOpen = false;
    std::map<std::string, BillingProduct> _products;
    std::map<std::string, BillingProductDefinition> _definitions;
    // Unfinished transactions in the order they came, by id.
    std::vector<BillingTransaction> _unfinished;
    int _failedCount = 0;
    Event<std::vector<std::string>, std::optional<BillingError>> _onInitialized;
    Event<std::vector<BillingTransaction>> _onTransactionsUpdated;
    Event<std::optional<std::vector<BillingTransaction>>, std::optional<BillingError>> _onRestoreCompleted;
    Subscription _focus;
    CancellationTokenSource _lifetime;
    bool _polling = false;
};

} // namespace Platform::Sdk
