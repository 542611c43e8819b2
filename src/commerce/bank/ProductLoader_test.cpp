/*
 * Tests ProductLoader with a fake client whose answers each test gives by hand. The fixture starts
 * the configuration services with a small product list, then builds the loader from them. A test
 * starts a load, answers or fails the recorded call by its index, runs frames and reads the
 * finished task; captured error lines show what was logged on the way.
 */
#include "src/commerce/bank/ProductLoader.h"

#include "src/backend/records/SkuResource.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/core/config/ConfigServices_testsupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Commerce {
namespace {

using Bank::ProductCategory;
using Bank::ProductType;
using nlohmann::json;

// 0.125 and 0.375 are exact in binary, so they are true halves of a cent when rounded to two
// places. The second coins.100 costs 9.0, which would show at once if the last entry won.
std::shared_ptr<Bank::ProductsConfig> Products()
{
    auto config = std::make_shared<Bank::ProductsConfig>();
    config->products = {{"coins.100", true, ProductCategory::Bank, ProductType::Consumable, 0.125},
                        {"premium.monthly", true, ProductCategory::Bank, ProductType::Subscription, 0.375},
                        {"ads.pass", true, ProductCategory::Ads, ProductType::None, 0},
                        {"coins.100", true, ProductCategory::Bank, ProductType::Consumable, 9.0}};
    return config;
}

class ProductLoaderTest : public ::testing::Test {
protected:
    ProductLoaderTest() : services(Config::ConfigMap{{"products_config", Products()}})
    {
        // EXPECT, because a gtest ASSERT returns from the function, which a constructor does not
        // allow. Start comes before the loader, which is built from gameBalance.
        EXPECT_TRUE(services.Start());
        loader = std::make_unique<ProductLoader>(*services.gameBalance, client);
    }
    void Answer(std::size_t call, const json& data) { client.Answer(call, 200, json{{"data", data}}.dump()); }

    Config::Testing::ConfigServices services;
    Orvane::Testing::FakeGameClient client;
    Orvane::Testing::ErrorLines errors;
    // Declared last, so it is destroyed before the client and the services it refers to.
    std::unique_ptr<ProductLoader> loader;
};

TEST_F(ProductLoaderTest, TheConfigurationLogsADuplicateSkuAndRoundsPricesHalvesToEven)
{
    const auto config = services.gameBalance->GetConfig<Bank::ProductsConfig>("products_config");
    // 12.5 cents go to the even 12 and 37.5 to the even 38; rounding halves up would give 0.13
    // here.
    EXPECT_DOUBLE_EQ(config->GetProductPrice("coins.100"), 0.12) << "0.125, the first entry wins";
    EXPECT_DOUBLE_EQ(config->GetProductPrice("premium.monthly"), 0.38);
    EXPECT_EQ(
        errors.On("ProductLoader"),
        std::vector<std::string>{"Can't register store item with sku coins.100, because it's already registered"});
}

TEST_F(ProductLoaderTest, OneRequestForEveryConfiguredSkuServesConcurrentCallers)
{
    Platform::Task<bool> first = loader->LoadProductsAsync();
    // Asked before the first call is answered, so it has to join that request.
    Platform::Task<bool> second = loader->LoadProductsAsync();
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_NE(client.calls[0].url.find("/v1/billing/skus?product_id=coins.100"), std::string::npos)
        << client.calls[0].url;
    Answer(0, json::array({{{"id", 1}, {"product_id", "coins.100"}, {"coins_amount", 100}}}));
    services.loop.RunFrames(2);
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_TRUE(first.GetResult());
    EXPECT_TRUE(second.GetResult());
    Platform::Task<bool> later = loader->LoadProductsAsync();
    EXPECT_TRUE(later.IsCompleted() && later.GetResult());
    EXPECT_EQ(client.calls.size(), 1u) << "loaded once";
}

TEST_F(ProductLoaderTest, AFailedLoadIsTriedAgainByTheNextCaller)
{
    Platform::Task<bool> failed = loader->LoadProductsAsync();
    client.Fail(0, 503);
    services.loop.RunFrames(2);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_FALSE(failed.GetResult());
    EXPECT_EQ(loader->Status(), ProductLoader::StatusType::None);
    EXPECT_EQ(errors.On("DefaultLogChannel").size(), 1u);

    Platform::Task<bool> retried = loader->LoadProductsAsync();
    ASSERT_EQ(client.calls.size(), 2u);
    // An empty list still counts as loaded: the result says that the list was read, not that it
    // held a reward.
    Answer(1, json::array());
    services.loop.RunFrames(2);
    EXPECT_TRUE(retried.IsCompleted() && retried.GetResult());
}

TEST_F(ProductLoaderTest, TheFirstPositiveAmountGivesTheReward)
{
    using Period = Reward::Period;
    struct Case {
        const char* name;
        json sku;
        Reward reward;
    };
    // coins_amount wins over daily_coins (100, not 10). Null, zero and negative amounts are passed
    // over, so -5 and 0 leave the default reward.
    const std::vector<Case> cases = {
        {"coins before daily", {{"coins_amount", 100}, {"daily_coins", 10}}, {CurrencyType::Coins, 100, Period::Once}},
        {"only monthly", {{"monthly_coins", 500}}, {CurrencyType::Coins, 500, Period::Monthly}},
        {"daily", {{"coins_amount", nullptr}, {"daily_coins", 7}}, {CurrencyType::Coins, 7, Period::Daily}},
        {"ad pass", {{"ad_pass_tokens_amount", 3}}, {CurrencyType::AdPass, 3, Period::Once}},
        {"negative and missing", {{"coins_amount", -5}, {"daily_coins", 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A loader that has loaded sends nothing more, so each case needs a new one.
        ProductLoader fresh(*services.gameBalance, client);
        Platform::Task<bool> load = fresh.LoadProductsAsync();
        json sku = c.sku;
        sku["id"] = 1;
        // A Subscription in the configuration, yet coins_amount has to give Period::Once: the
        // period follows the field that held the amount.
        sku["product_id"] = "premium.monthly";
        // The cases share one client, which keeps its earlier calls, so the newest call is the
        // last.
        Answer(client.calls.size() - 1, json::array({sku, {{"id", 2}, {"product_id", "not.configured"}}}));
        services.loop.RunFrames(2);
        ASSERT_TRUE(load.IsCompleted() && load.GetResult()) << "an unknown SKU is only logged";
        EXPECT_EQ(fresh.GetProduct("premium.monthly")->Reward(), c.reward);
        EXPECT_EQ(fresh.GetProduct("coins.100")->Reward(), Reward{}) << "not in the answer: no reward";
    }
    EXPECT_EQ(errors.On("ProductLoader").back(), "Product not found for sku from server, sku = not.configured");
    EXPECT_EQ(loader->GetProduct("unknown"), nullptr);
    EXPECT_EQ(errors.On("ProductLoader").back(), "StoreItem not found, sku = unknown");
}

TEST_F(ProductLoaderTest, AMalformedSkuListFailsTheLoad)
{
    Platform::Task<bool> load = loader->LoadProductsAsync();
    // A body that is not JSON has to end the task with false, not an exception, even with status
    // 200.
    client.Answer(0, 200, "<html>busy</html>");
    services.loop.RunFrames(2);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_FALSE(load.GetResult());
    EXPECT_EQ(loader->GetProduct("coins.100")->Reward(), Reward{});
}

} // namespace
} // namespace Orvane::Commerce
