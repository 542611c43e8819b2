#pragma once

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/commerce/store/StoreBank.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "tests/doubles/LoginControllerDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Orvane::Commerce::Testing {

// A store view's services over a scripted bank that knows one product granting `coins` coins;
// the bank is ready once the test says so and records what is bought. The fixture binds the bank,
// analytics and the login controller; the test binds what else it needs and builds `services`.
class ScriptedStoreFixture : public ::testing::Test {
protected:
    ScriptedStoreFixture(std::string productId, std::string price, int coins)
    {
        bank.isReady = [this] { return ready; };
        bank.waitForStatusReady = [this](Platform::CancellationToken) { return readiness.GetTask(); };
        bank.tryGetProductDataForStore = [this, coins](const std::string& sku,
                                                       std::pair<const Platform::Sdk::BillingProduct*, Reward>& data) {
            if (sku != product.id)
                return false;
            data = {&product, Reward{CurrencyType::Coins, coins, Reward::Period::Once}};
            return true;
        };
        bank.purchaseProduct = [this](const std::string& sku) { purchases.push_back(sku); };
        product.id = std::move(productId);
        product.localizedPrice = std::move(price);
        services.Bind<StoreBank>().FromInstance(bank);
        services.Bind<Analytics::IAnalyticsController>().FromInstance(analytics);
        services.Bind<Login::ILoginController>().FromInstance(login);
    }

    void BecomeReady()
    {
        ready = true;
        readiness.TrySetResult(true);
        loop.RunFrames(2);
    }

    Platform::Loop loop;
    Platform::Container services;
    StoreBank bank;
    Platform::TaskCompletionSource<bool> readiness;
    bool ready = false;
    Platform::Sdk::BillingProduct product;
    std::vector<std::string> purchases;
    Orvane::Testing::Journal journal;
    Orvane::Testing::RecordingAnalytics analytics{journal};
    Login::Testing::LoginControllerDouble login;
};

} // namespace Orvane::Commerce::Testing
