/*
 * Builds the product table from the config, then fills in rewards from the back end's SKU list.
 * The constructor registers the products, so lookups work before any load, though their rewards
 * are not yet set. LoadProductsAsync starts at most one request at a time: calls made meanwhile
 * share its result, a successful load is not repeated, and a failed one can be tried again.
 */
#include "src/commerce/bank/ProductLoader.h"

#include "platform/runtime/OperationCanceledException.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/requests/catalogue/GetSkuListRequest.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::Commerce {

ProductLoader::ProductLoader(Config::GameBalanceController& gameBalanceController, Protocol::IGameClient& networkClient)
    : _networkClient(networkClient),
      _productsConfig(gameBalanceController.GetConfig<Bank::ProductsConfig>(FirebaseNames::ProductsConfig))
{
    // An empty config stands in for a missing one, leaving a loader with no products rather than a
    // null pointer.
    if (!_productsConfig)
        _productsConfig = std::make_shared<Bank::ProductsConfig>();
    for (const Bank::ProductConfig& config : _productsConfig->products)
        Register(Product(config.sku, config.category, config.type));
}

void ProductLoader::Register(Product product)
{
    // Copied before the product is moved into the table, because the key is still needed then.
    const std::string sku = product.Sku();
    // The first entry wins: a repeated SKU is logged and dropped, and the registered product stays
    // as it was.
    if (_products.count(sku) != 0) {
        Vessik::LogError("Can't register store item with sku " + sku + ", because it's already registered", LogChannel);
        return;
    }
    if (_productsConfig->GetProductConfig(sku) == nullptr) {
        Vessik::LogError("Can't register store item with sku " + sku + ", because sku not presented in ProductsConfig",
                         LogChannel);
        return;
    }
    _products.emplace(sku, std::move(product));
}

Product* ProductLoader::GetProduct(const std::string& sku)
{
    const auto found = _products.find(sku);
    if (found == _products.end()) {
        // Even a mere probe for an unknown SKU writes an error to the log, and the caller must
        // handle the null.
        Vessik::LogError("StoreItem not found, sku = " + sku, LogChannel);
        return nullptr;
    }
    return &found->second;
}

Platform::Task<bool> ProductLoader::LoadProductsAsync()
{
    if (_status == StatusType::Loaded)
        return Platform::Task<bool>::FromResult(true);
    // A load is under way, so this caller gets the task of the shared completion source instead of
    // sending a second request.
    if (_status == StatusType::Loading && _productsLoadedCompletionSource)
        return _productsLoadedCompletionSource->GetTask();
    // Replaces the source of an earlier failed attempt, which is already completed and could not
    // report a new result.
    _productsLoadedCompletionSource.emplace();
    // Set before Load is called, because Load writes the final status itself and must not be
    // overwritten.
    _status = StatusType::Loading;
    return Load(this, *_productsLoadedCompletionSource, _lifetime.Token());
}

Platform::Task<bool> ProductLoader::Load(ProductLoader* self, Platform::TaskCompletionSource<bool> completion,
                                         Platform::CancellationToken lifetime)
{
    try {
        auto request = std::make_shared<Protocol::GetSkuListRequest>();
        // The caller learns of a failure from the false result, so the request shows no popup of
        // its own.
        request->showPopupOnFailure = false;
        std::string skus;
        // The comma goes before each SKU except the first: a, b and c become a,b,c.
        for (const Bank::ProductConfig& config : self->_productsConfig->products)
            skus += (skus.empty() ? "" : ",") + config.sku;
        request->productId = skus;
        Platform::Task<std::shared_ptr<Protocol::GetSkuListResponse>> sending =
            request->SendAsync(self->_networkClient, lifetime);
        const std::shared_ptr<Protocol::GetSkuListResponse> response = co_await sending;
        if (response && response->data)
            for (const std::shared_ptr<Protocol::SkuResource>& entry : *response->data) {
                if (!entry)
                    continue;
                const Protocol::SkuResource& sku = *entry;
                const auto product = self->_products.find(sku.productId);
                if (product == self->_products.end()) {
                    // One unknown SKU is logged and skipped, so the remaining entries still get
                    // their rewards.
                    Vessik::LogError("Product not found for sku from server, sku = " + sku.productId, LogChannel);
                    continue;
                }
                if (const std::optional<Reward> reward = TryConvertToReward(sku))
                    product->second.UpdateReward(*reward);
            }
    } catch (const Platform::OperationCanceledException&) {
        // When the loader's own lifetime has been cancelled, the exception passes on without
        // touching self. A cancellation from elsewhere is treated as a failed load.
        if (lifetime.IsCancellationRequested())
            throw;
        completion.TrySetResult(false);
        self->_status = StatusType::None;
        co_return false;
    } catch (const std::exception& exception) {
        // An error that surfaces after the lifetime was cancelled is reported as a cancellation,
        // not logged as a failed load.
        if (lifetime.IsCancellationRequested())
            throw Platform::OperationCanceledException();
        Vessik::LogError(std::string("LoadProducts failed, message = ") + exception.what());
        completion.TrySetResult(false);
        // Back to None, so the next LoadProductsAsync call sends a new request.
        self->_status = StatusType::None;
        co_return false;
    }
    completion.TrySetResult(true);
    self->_status = StatusType::Loaded;
    co_return true;
}

// Takes the first positive amount in a fixed order, so an entry with coinsAmount 500 and
// dailyCoins 50 gives 500 coins once and the daily amount is ignored. Absent, zero and negative
// amounts are all passed over.
std::optional<Reward> ProductLoader::TryConvertToReward(const Protocol::SkuResource& sku)
{
    if (sku.coinsAmount.value_or(0) > 0)
        return Reward{CurrencyType::Coins, *sku.coinsAmount, Reward::Period::Once};
    if (sku.dailyCoins.value_or(0) > 0)
        return Reward{CurrencyType::Coins, *sku.dailyCoins, Reward::Period::Daily};
    if (sku.monthlyCoins.value_or(0) > 0)
        return Reward{CurrencyType::Coins, *sku.monthlyCoins, Reward::Period::Monthly};
    if (sku.adPassTokensAmount.value_or(0) > 0)
        return Reward{CurrencyType::AdPass, *sku.adPassTokensAmount, Reward::Period::Once};
    // No usable amount: Load then leaves the product's present reward as it is.
    return std::nullopt;
}

} // namespace Orvane::Commerce
