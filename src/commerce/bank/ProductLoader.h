#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/commerce/bank/Product.h"
#include "src/core/config/records/ProductsConfig.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Config {
class GameBalanceController;
} // namespace Orvane::Config

namespace Orvane::Protocol {
class IGameClient;
struct SkuResource;
} // namespace Orvane::Protocol

namespace Orvane::Commerce {

// The configured products, with the rewards the back end gives for them.
class ProductLoader {
public:
    static constexpr std::string_view LogChannel = "ProductLoader";
    enum class StatusType { None = 0, Loading = 1, Loaded = 2 };

    ProductLoader(Config::GameBalanceController& gameBalanceController, Protocol::IGameClient& networkClient);

    // True once the rewards are loaded; callers during a load share its one request, and a
    // failed load is tried again by the next caller.
    Platform::Task<bool> LoadProductsAsync();
    // Null (logged) for a SKU that is not configured.
    Product* GetProduct(const std::string& sku);
    StatusType Status() const { return _status; }

    static std::optional<Reward> TryConvertToReward(const Protocol::SkuResource& sku);

private:
    static Platform::Task<bool> Load(ProductLoader* self, Platform::TaskCompletionSource<bool> completion,
                                     Platform::CancellationToken lifetime);
    void Register(Product product);

    Protocol::IGameClient& _networkClient;
    std::shared_ptr<Bank::ProductsConfig> _productsConfig;
    std::map<std::string, Product> _products;
    std::optional<Platform::TaskCompletionSource<bool>> _productsLoadedCompletionSource;
    StatusType _status = StatusType::None;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Commerce
