/*
 * Checks the premium manager against doubles, then the price text and the invented buyers. Own
 * swaps the subscription list and fires the change event; the manager's answer is read from the
 * list of celebration flags and the count of banner events. The bank is not ready unless a test
 * says so, which leaves the plan to the config's weekly SKU.
 */
#include "src/commerce/premium/PremiumSubscriptionManager.h"

#include "platform/render/Texture2D.h"

#include "src/commerce/premium/FakeUsersManager.h"
#include "src/commerce/premium/PremiumPriceTexts.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "tests/doubles/CommerceDoubles.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Commerce {
namespace {

class PremiumSubscriptionManagerTest : public ::testing::Test {
protected:
    PremiumSubscriptionManagerTest()
    {
        config->weeklySubscription.sku = "premium.weekly";
        config->yearlySubscription.sku = "premium.yearly";
        bank.isReady = [this] { return bankReady; };
        // The pointer leads into the map, whose elements stay in place when others are added. An
        // unknown SKU gives null, as the manager expects.
        bank.getBillingProduct = [this](const std::string& sku) -> const Platform::Sdk::BillingProduct* {
            const auto it = products.find(sku);
            return it == products.end() ? nullptr : &it->second;
        };
        manager.Initialize();
        bannerChanges = manager.OnBannersVisibilityChanged().Subscribe([this] { ++bannersChanged; });
    }
    // One active premium record of the SKU, or none.
    void Own(const std::string& sku, int id = 1)
    {
        auto list = std::make_shared<std::vector<std::shared_ptr<Protocol::SubscriptionResource>>>();
        if (!sku.empty()) {
            auto record = std::make_shared<Protocol::SubscriptionResource>();
            record->id = id;
            record->type = "premium";
            record->skuName = sku;
            record->isActive = true;
            list->push_back(record);
        }
        // The list has to be in place before the event, because the manager reads it inside its
        // handler.
        subscriptions.list = list;
        subscriptions.OnSubscriptionsChanged().Invoke();
    }

    Testing::SubscriptionManagerDouble subscriptions;
    Reader::Testing::MemoryStorage storage;
    Reader::Testing::FakeUserProfile user;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    std::shared_ptr<PremiumSubscriptionConfig> config = std::make_shared<PremiumSubscriptionConfig>();
    bool bankReady = false;
    std::map<std::string, Platform::Sdk::BillingProduct> products;
    StoreBank bank;
    std::vector<bool> celebrations;
    // The bank's functions are assigned in the constructor body, after this member is built. The
    // lambdas therefore look them up at call time; a copy of the bank made here would hold empty
    // functions.
    PremiumSubscriptionManager manager{PremiumSubscriptionManager::Dependencies{
        subscriptions, accountStorage, [this] { return config; },
        StoreBank{[this] { return bank.isReady(); },
                  {},
                  {},
                  [this](const std::string& sku) { return bank.getBillingProduct(sku); },
                  {},
                  {}},
        [this](bool isWeekly) { celebrations.push_back(isWeekly); }}};
    Platform::Subscription bannerChanges;
    int bannersChanged = 0;
};

TEST_F(PremiumSubscriptionManagerTest, TheCelebrationPlaysOncePerGainOnThisDevice)
{
    Own("premium.yearly");
    // A new record id, but premium was already owned, so the flag does not change and nothing
    // plays.
    Own("premium.yearly", 2);
    // False stands for the yearly crown: the bank is not ready and the owned SKU is not the
    // config's weekly one.
    EXPECT_EQ(celebrations, std::vector<bool>{false});
    // Losing premium stores false, which is what lets the weekly purchase after it celebrate.
    Own("");
    Own("premium.weekly");
    EXPECT_EQ(celebrations, (std::vector<bool>{false, true}));
    // Every change tells the carousels, owned or not.
    EXPECT_EQ(bannersChanged, 4);

    // Another account on the device has its own flag.
    user.userId = 99;
    // This account has no stored flag yet, so it starts as false and the same SKU counts as a
    // gain.
    Own("premium.weekly", 3);
    EXPECT_EQ(celebrations.size(), 3u);
}

TEST_F(PremiumSubscriptionManagerTest, TheStoresBillingPeriodDecidesTheCrownWhenTheBankKnowsTheProduct)
{
    bankReady = true;
    Platform::Sdk::BillingProduct weekly;
    // The config calls this SKU yearly while the store gives it a one-week period, so a weekly
    // crown can only come from the store's answer.
    weekly.id = "premium.yearly";
    weekly.subscriptionPeriodUnit = "week";
    weekly.subscriptionPeriodCount = 1;
    products[weekly.id] = weekly;
    Own("premium.yearly");
    EXPECT_EQ(celebrations, std::vector<bool>{true});
}

TEST_F(PremiumSubscriptionManagerTest, OnlyThePremiumBannerIsHiddenAndOnlyWhilePremiumIsOwned)
{
    EXPECT_FALSE(manager.IsBannerHidden("premium_subscription"));
    Own("premium.weekly");
    EXPECT_TRUE(manager.IsBannerHidden("premium_subscription"));
    EXPECT_FALSE(manager.IsBannerHidden("newsletter"));
    // Hiding follows current ownership, so the banner returns as soon as the list is empty.
    Own("");
    EXPECT_FALSE(manager.IsBannerHidden("premium_subscription"));
}

TEST(PremiumPriceTexts, AYearlyPriceIsShownAsItsWeeklyShare)
{
    EXPECT_EQ(PremiumPriceTexts::WeeklyShareOfYearly(29.99, "$"), "0.58$");
    EXPECT_EQ(PremiumPriceTexts::WeeklyShareOfYearly(0, "€"), "0.00€");
    // 3650 × 7 / 365 is exactly 70, which shows the two decimals are written for whole amounts
    // too. An empty symbol adds nothing.
    EXPECT_EQ(PremiumPriceTexts::WeeklyShareOfYearly(3650, ""), "70.00");
}

TEST(FakeUsersManager, ThreeNamesAndFiveAvatarsGiveFivePairingsInOneRepeatingOrder)
{
    FakeUsersSettings settings;
    settings.names = {"A", "B", "C"};
    for (int i = 0; i < 5; ++i)
        settings.avatars.push_back(
            Platform::Sprite::Create(Platform::Texture2D::Create(4, 4), Platform::Rect(0, 0, 4, 4), {0.5f, 0.5f}));
    // Always the first position: the shuffle rotates the indexes.
    FakeUsersManager users(settings, [](int) { return 0; });
    users.Initialize();
    // Raw pointers are enough here, because the manager's settings keep the sprites alive for the
    // whole test.
    std::vector<std::pair<std::string, Platform::Sprite*>> first;
    for (int i = 0; i < 5; ++i) {
        auto [name, avatar] = users.GetNext();
        first.emplace_back(name, avatar.get());
    }
    std::set<Platform::Sprite*> avatars;
    for (const auto& [name, avatar] : first)
        avatars.insert(avatar);
    // Five indexes make one cycle and each is a valid avatar position, so no avatar repeats within
    // it.
    EXPECT_EQ(avatars.size(), 5u);
    std::map<std::string, int> names;
    for (const auto& [name, avatar] : first)
        ++names[name];
    // Indexes 0 to 4 modulo 3 give 0, 1, 2, 0, 1: A and B come up twice and C once, whatever the
    // shuffled order.
    EXPECT_EQ(names.size(), 3u);
    // The sixth call wraps back to the first index, so the second round must match the first pair
    // by pair.
    for (int i = 0; i < 5; ++i) {
        auto [name, avatar] = users.GetNext();
        EXPECT_EQ(name, first[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(avatar.get(), first[static_cast<std::size_t>(i)].second);
    }
}

TEST(FakeUsersManager, NoEntriesGiveAnEmptyBuyer)
{
    // Settings passed in here keep Initialize from loading the asset, so the index list stays
    // empty and GetNext returns its default pair.
    FakeUsersManager users(FakeUsersSettings{}, [](int) { return 0; });
    users.Initialize();
    auto [name, avatar] = users.GetNext();
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(avatar, nullptr);
}

} // namespace
} // namespace Orvane::Commerce
