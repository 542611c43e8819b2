#pragma once

#include "platform/runtime/Event.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform::Sdk {

enum class BillingProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class BillingTransactionState {
    Unknown = 0,
    Purchasing = 1,
    Purchased = 2,
    Failed = 3,
    Restored = 4,
    Deferred = 5,
    Refunded = 6,
};

enum class BillingErrorCode {
    Unknown = 0,
    NetworkError = 1,
    SystemError = 2,
    BillingNotAvailable = 3,
    StoreNotInitialized = 4,
    StoreIsBusy = 5,
    UserCancelled = 6,
    OfferNotApplicable = 7,
    OfferNotValid = 8,
    QuantityNotValid = 9,
    ProductNotAvailable = 10,
    ProductOwned = 11,
    FeatureNotAvailable = 12,
};

struct BillingError {
    BillingErrorCode code = BillingErrorCode::Unknown;
    std::string domain;
    std::string description;
};

// What the app registers with the store.
struct BillingProductDefinition {
    std::string id;
    std::string platformId;
    BillingProductType type = BillingProductType::Consumable;
    bool isInactive = false;
};

// The store's own description of a product.
struct BillingProduct {
    std::string id;
    BillingProductType type = BillingProductType::Consumable;
    std::string title;
    double price = 0.0;
    std::string currencySymbol;
    std::string localizedPrice;
    // "week" or "year" with its count; empty for a product that is not a subscription.
    std::string subscriptionPeriodUnit;
    int subscriptionPeriodCount = 0;
    bool isInactive = false;
};

struct BillingTransaction {
    std::string id;
    std::string productId;
    BillingProductType productType = BillingProductType::Consumable;
    BillingTransactionState state = BillingTransactionState::Unknown;
    std::string receipt;
    std::string tag;
    std::optional<BillingError> error;
};

struct BillingPurchaseOptions {
    std::string tag;
    // The store's offer to redeem, when any.
    std::optional<std::string> offerId;
};

// The phone store's billing. Every callback comes on the main thread, never from inside the
// call that caused it.
class IStoreBilling {
public:
    virtual ~IStoreBilling() = default;

    virtual bool IsAvailable() const = 0;
    // Completes through OnInitialized with the ids the store does not know and an error or none.
    virtual void Initialize(std::vector<BillingProductDefinition> definitions) = 0;
    virtual Event<std::vector<std::string>, std::optional<BillingError>>& OnInitialized() = 0;
    // The outcome comes through OnTransactionsUpdated.
    virtual void Buy(const std::string& productId, const BillingPurchaseOptions& options) = 0;
    virtual Event<std::vector<BillingTransaction>>& OnTransactionsUpdated() = 0;
    // Every transaction the store still reports as unfinished.
    virtual std::vector<BillingTransaction> CurrentTransactions() const = 0;
    // Consumes or acknowledges them at the store; the store then forgets them.
    virtual void FinishTransactions(const std::vector<BillingTransaction>& transactions) = 0;
    // Completes through OnRestoreCompleted with the restored transactions, or none with an error.
    virtual void RestorePurchases() = 0;
    virtual Event<std::optional<std::vector<BillingTransaction>>, std::optional<BillingError>>&
    OnRestoreCompleted() = 0;
    // Inactive products included; null when the store has none under that id.
    virtual const BillingProduct* GetProduct(const std::string& productId) const = 0;
};

} // namespace Platform::Sdk
