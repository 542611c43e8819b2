/*
 * Runs the game-balance service together with remote configuration over a fake SDK, with local
 * defaults given per test and served JSON where it matters. The tests cover how long a record is
 * shared, what a null or differently typed cache entry does to later reads, and how often the
 * defaults are collected. They also check that a failing collection reaches dependants, and that
 * records are initialised before a reader gets them.
 */
#include "src/core/config/GameBalanceController.h"

#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/records/ProductsConfig.h"
#include "src/core/config/records/ServerUrlConfig.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::Config;
using namespace Orvane::Config::Testing;

namespace {

// Unrelated to ServerUrlConfig, so the cast of a cached server record to this type gives null.
struct OtherRecord final : ConfigRecord<OtherRecord> {
    static constexpr auto JsonFields() { return Json::Extends<ConfigBase>(); }
};

std::shared_ptr<ServerUrlConfig> ServerUrl()
{
    auto record = std::make_shared<ServerUrlConfig>();
    // The default has version 1.0.0, the same major version as the JSON that the tests serve.
    record->version = Version(1, 0, 0);
    return record;
}

} // namespace

TEST(GameBalanceControllerTest, RepeatedReadsShareOneRecordUntilDispose)
{
    ConfigServices services(ConfigMap{{"server_url_config", ServerUrl()}});
    services.sdk.remoteConfig.served = {{"server_url_config", R"({"version":{"major":1},"isEnabled":true})"}};
    ASSERT_TRUE(services.Start());

    const auto first = services.gameBalance->GetConfig<ServerUrlConfig>(FirebaseNames::ServerUrlConfig);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isEnabled);
    // Compares pointers: the second read must return the same object, not an equal copy.
    EXPECT_EQ(services.gameBalance->GetConfig<ServerUrlConfig>(FirebaseNames::ServerUrlConfig), first);

    services.gameBalance->Dispose();
    const auto afterDispose = services.gameBalance->GetConfig<ServerUrlConfig>(FirebaseNames::ServerUrlConfig);
    // The variable first still owns the old record, so its address can't be reused and unequal
    // pointers prove a new object.
    EXPECT_NE(afterDispose, first) << "the choice is made anew after the cache is emptied";
}

TEST(GameBalanceControllerTest, ReadBeforeTheDefaultsKeepsNoneAndLogsOnLaterReads)
{
    ConfigServices services(ConfigMap{{"server_url_config", ServerUrl()}});
    ErrorLines errors;
    // No defaults exist yet, so the read gives null, and that null is stored as the key's entry.
    EXPECT_EQ(services.gameBalance->GetConfig<ServerUrlConfig>(FirebaseNames::ServerUrlConfig), nullptr);
    ASSERT_TRUE(services.Start());
    // Drops the lines logged so far, so the counts below start at zero.
    errors.Clear();

    // The null entry fails the cast, so each read fetches the record again, finds the key taken,
    // logs one line and returns the record uncached. The count is therefore 1 after the first read
    // and 2 after the second.
    for (int read = 0; read < 2; ++read) {
        EXPECT_NE(services.gameBalance->GetConfig<ServerUrlConfig>(FirebaseNames::ServerUrlConfig), nullptr);
        const auto lines = errors.On("GameBalanceController");
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(read + 1));
        // A reverse search limited to position 0 is a starts-with test; the error text after the
        // prefix is left open.
        EXPECT_EQ(lines.back().rfind("Error while try to get config with key: server_url_config, type:" +
                                         Platform::TypeName(typeid(ServerUrlConfig)) + " error:",
                                     0),
                  0u);
    }
}

TEST(GameBalanceControllerTest, ReadOfAnotherTypeGivesNoneAndLeavesTheCachedRecord)
{
    ConfigServices services(ConfigMap{{"server_url_config", ServerUrl()}});
    ASSERT_TRUE(services.Start());
    const auto record = services.gameBalance->GetConfig<ServerUrlConfig>(FirebaseNames::ServerUrlConfig);
    ErrorLines errors;
    // Two layers log here: remote configuration gives no record of this type, then the cache
    // reports that the key is already taken.
    EXPECT_EQ(services.gameBalance->GetConfig<OtherRecord>(FirebaseNames::ServerUrlConfig), nullptr);
    EXPECT_EQ(errors.On("Firebase RemoteConfigController").size(), 1u);
    EXPECT_EQ(errors.On("GameBalanceController").size(), 1u);
    EXPECT_EQ(services.gameBalance->GetConfig<ServerUrlConfig>(FirebaseNames::ServerUrlConfig), record);
}

TEST(GameBalanceControllerTest, StartCollectsOnceThenRaisesOnInitialized)
{
    int collections = 0;
    ConfigServices services;
    // Replaces the default service before the start; the new one registers itself as the defaults
    // provider in its constructor.
    services.gameBalance = std::make_unique<GameBalanceController>(*services.remoteConfig, [&] {
        ++collections;
        return ConfigMap{{"server_url_config", ServerUrl()}};
    });
    int raised = 0;
    auto subscription = services.gameBalance->OnInitialized().Subscribe([&] {
        ++raised;
        EXPECT_TRUE(services.gameBalance->IsInitializedSuccessfully());
    });
    EXPECT_EQ(services.gameBalance->Defaults(), nullptr);
    ASSERT_TRUE(services.Start());
    EXPECT_EQ(collections, 1) << "remote configuration's load collected, the start reused the map";
    EXPECT_EQ(raised, 1);
    ASSERT_NE(services.gameBalance->Defaults(), nullptr);
    // Equal addresses show that a further call returns the stored map rather than a new one.
    EXPECT_EQ(&services.gameBalance->CollectDefaults(), services.gameBalance->Defaults());
}

TEST(GameBalanceControllerTest, DuplicateKeysFailTheStartAndTheOwnCompletion)
{
    ConfigServices services;
    // The source throws on each call. Remote configuration logs the first failure and still
    // completes; nothing was stored, so the service's own start calls the source again and fails
    // with it.
    services.gameBalance = std::make_unique<GameBalanceController>(
        *services.remoteConfig, []() -> ConfigMap { throw std::runtime_error("Two local configs have the key x"); });
    ErrorLines errors;
    EXPECT_FALSE(services.Start());
    EXPECT_TRUE(services.balanceStart.IsFaulted());
    EXPECT_TRUE(services.gameBalance->InitializationTask().IsFaulted()) << "dependants must not wait for ever";
    EXPECT_TRUE(services.remoteStart.IsCompletedSuccessfully());
    EXPECT_EQ(errors.On("Firebase RemoteConfigController"),
              std::vector<std::string>{"Error fetching remote config: Two local configs have the key x"});
}

TEST(GameBalanceControllerTest, ServesTheServerUrlOverride)
{
    ConfigServices services(ConfigMap{{"server_url_config", ServerUrl()}});
    services.sdk.remoteConfig.served = {
        {"server_url_config", R"({"version":{"major":1},"isEnabled":true,"backendApiUrl":"https://api.example.org"})"}};
    // Read through the interface, the way the server endpoints see the service.
    IServerUrlConfigProvider& provider = *services.gameBalance;
    EXPECT_FALSE(provider.IsInitializedSuccessfully());
    ASSERT_TRUE(services.Start());
    const auto config = provider.GetServerUrlConfig();
    ASSERT_TRUE(config.has_value());
    EXPECT_TRUE(config->isEnabled);
    EXPECT_EQ(config->backendApiUrl, "https://api.example.org");
}

TEST(GameBalanceControllerTest, ChosenRecordsAreInitialisedBeforeTheyAreHandedOut)
{
    auto products = std::make_shared<Bank::ProductsConfig>();
    // Two entries share one SKU with prices 0.995 and 5.0. The expected 1.0 can only stem from the
    // first, and the second must cause the duplicate line.
    products->products = {{"coins.a", true, Bank::ProductCategory::Bank, Bank::ProductType::Consumable, 0.995},
                          {"coins.a", true, Bank::ProductCategory::Bank, Bank::ProductType::Consumable, 5.0}};
    ConfigServices services(ConfigMap{{"products_config", products}});
    ASSERT_TRUE(services.Start());
    // Created after the start, so the duplicate line it catches was logged by the read itself.
    ErrorLines errors;
    const auto record = services.gameBalance->GetConfig<Bank::ProductsConfig>(FirebaseNames::ProductsConfig);
    // Nothing is served for this key, so the reader gets the default object itself.
    ASSERT_EQ(record, products);
    EXPECT_EQ(errors.On("ProductsConfig"), std::vector<std::string>{"Duplicated sku = coins.a"});
    EXPECT_DOUBLE_EQ(record->GetProductPrice("coins.a"), 1.0) << "the first entry of a SKU wins";
}
