#include "app/startup/StandIns.h"

#include "src/core/json/JsonMapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Startup {
namespace {

TEST(NoSubscriptionManager, HoldsNoSubscription)
{
    NoSubscriptionManager subscriptions;
    ASSERT_NE(subscriptions.GetActiveSubscriptions(), nullptr);
    EXPECT_TRUE(subscriptions.GetActiveSubscriptions()->empty());
    EXPECT_FALSE(subscriptions.HasSubscriptionByType(Commerce::ISubscriptionManager::PremiumType));
    EXPECT_FALSE(subscriptions.HasSubscriptionBySku("premium.monthly"));
}

} // namespace
} // namespace Orvane::Startup
