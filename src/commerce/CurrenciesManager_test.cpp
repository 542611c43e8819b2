/*
 * Checks the wallet against a profile with 50 coins and 3 ad-pass tokens, using doubles for the
 * counters, the login and the screens. The fixture subscribes to both wallet events and collects
 * them in vectors, and the doubles record the calls they get. Tests change balances or ask the
 * gate, then compare these records with what should have happened.
 */
#include "src/commerce/CurrenciesManager.h"

#include "src/commerce/AccessRig_testsupport.h"
#include "tests/doubles/CommerceDoubles.h"
#include "tests/doubles/LoginControllerDouble.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace Orvane::Commerce {
namespace {

using Testing::CountersManagerDouble;
using Testing::WalletRig;

class CurrenciesManagerTest : public ::testing::Test {
protected:
    CurrenciesManagerTest()
    {
        // Makes the wallet remember 50 coins and listen to the profile; the tests that change
        // balances rely on both.
        wallet.Initialize();
        amountChanges =
            wallet.OnCurrencyAmountChanged().Subscribe([this](CurrencyType currency) { changed.push_back(currency); });
        spendings = wallet.OnSpendCurrency().Subscribe(
            [this](CurrencyType currency, int amount) { spent.emplace_back(currency, amount); });
    }

    WalletRig rig;
    CountersManagerDouble counters;
    Login::Testing::LoginControllerDouble login;
    // Declared after the rig and the doubles because it keeps references to them. The
    // subscriptions come last, so they end before the wallet and the vectors their handlers fill
    // are destroyed.
    CurrenciesManager wallet{rig.Profile(), counters, rig.screens, login};
    std::vector<CurrencyType> changed;
    std::vector<std::pair<CurrencyType, int>> spent;
    Platform::Subscription amountChanges;
    Platform::Subscription spendings;
};

TEST_F(CurrenciesManagerTest, AmountsAreTheProfilesBalances)
{
    EXPECT_EQ(wallet.GetAmount(CurrencyType::Coins), 50);
    EXPECT_EQ(wallet.GetAmount(CurrencyType::AdPass), 3);
    // A value without a case of its own falls out of the switch and counts as nothing owned.
    EXPECT_EQ(wallet.GetAmount(static_cast<CurrencyType>(7)), 0);
    // The new figures show at once because the wallet asks the profile each time and returns no
    // stored copy.
    rig.SetBalances(12, 1);
    EXPECT_EQ(wallet.GetAmount(CurrencyType::Coins), 12);
    EXPECT_EQ(wallet.GetAmount(CurrencyType::AdPass), 1);
}

TEST_F(CurrenciesManagerTest, OnlyAChangedCoinBalanceIsReportedAndShown)
{
    // Tokens go from 3 to 2 while coins stay at the 50 remembered at the start, and only coins are
    // compared.
    rig.SetBalances(50, 2); // tokens only
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(counters.updates.empty());

    // From 50 to 41 gives one event and one counter update; false is the flag the wallet passes
    // for balance updates, where an unanimated spend passes true.
    rig.SetBalances(41, 2);
    ASSERT_EQ(changed, std::vector<CurrencyType>{CurrencyType::Coins});
    ASSERT_EQ(counters.updates.size(), 1u);
    EXPECT_EQ(counters.updates[0], std::make_pair(CurrencyType::Coins, false));

    rig.SetBalances(41, 2); // the same figures again
    EXPECT_EQ(changed.size(), 1u);
}

TEST_F(CurrenciesManagerTest, TheGateLetsASpendThroughOrShowsWhyNot)
{
    struct Case {
        const char* name;
        CurrencyType currency;
        int amount;
        bool signedIn;
        bool passes;
        bool prompt;
        bool runOut;
    };
    // Each row meets the same 50 coins and 3 tokens, because the gate deducts nothing. The rows
    // therefore do not depend on their order.
    const std::vector<Case> cases = {
        {"the whole balance", CurrencyType::Coins, 50, true, true, false, false},
        {"one coin more", CurrencyType::Coins, 51, true, false, false, true},
        {"signed out, enough coins", CurrencyType::Coins, 5, false, false, true, false},
        // The sign-in is asked for before the balance is looked at.
        {"signed out, too few coins", CurrencyType::Coins, 500, false, false, true, false},
        {"every token", CurrencyType::AdPass, 3, true, true, false, false},
        {"one token more", CurrencyType::AdPass, 4, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        login.signedIn = c.signedIn;
        login.spendLoginRequired = {CurrencyType::Coins, CurrencyType::AdPass};
        // The records outlive a row. Left uncleared, the calls of an earlier row would be counted
        // with the next one's.
        login.prompts.clear();
        rig.screens.created.clear();
        changed.clear();
        spent.clear();
        counters.updates.clear();

        EXPECT_EQ(wallet.IsNeedShowRunOutOrLogIn(c.currency, c.amount, true, false, PurchasedItemType::Episode),
                  c.passes);
        EXPECT_EQ(login.prompts.size(), c.prompt ? 1u : 0u);
        // Four tokens against three fail with neither a prompt nor a screen, so that row expects
        // zero in both counts.
        EXPECT_EQ(rig.screens.created.size(), c.runOut ? 1u : 0u);
        if (c.runOut) {
            // A null screen ends the whole test here, since the next line reads through the
            // pointer.
            ASSERT_NE(rig.screens.RunOut(), nullptr);
            EXPECT_EQ(rig.screens.RunOut()->inits.back(),
                      std::make_tuple(CurrencyType::Coins, c.amount, PurchasedItemType::Episode, true));
        }
        if (c.passes) {
            EXPECT_EQ(changed, std::vector<CurrencyType>{c.currency});
            EXPECT_EQ(spent, (std::vector<std::pair<CurrencyType, int>>{{c.currency, c.amount}}));
        } else {
            EXPECT_TRUE(changed.empty());
            EXPECT_TRUE(spent.empty());
        }
        // Only a coin spend moves the counter, counting to the figure.
        const bool counted = c.passes && c.currency == CurrencyType::Coins;
        EXPECT_EQ(counters.updates.size(), counted ? 1u : 0u);
        if (counted) {
            EXPECT_EQ(counters.updates[0], std::make_pair(CurrencyType::Coins, true));
        }
    }
}

// Sixty coins against a balance of 50 reach the run-out branch. The creation attempt is still
// recorded although it yields no screen, and the gate must return false all the same.
TEST_F(CurrenciesManagerTest, ARunOutScreenThatCannotBeMadeIsLoggedAndTheSpendStops)
{
    rig.screens.canCreateRunOut = false;
    EXPECT_FALSE(wallet.IsNeedShowRunOutOrLogIn(CurrencyType::Coins, 60, false, false, PurchasedItemType::Unknown));
    EXPECT_EQ(rig.screens.created, std::vector<std::string>{"RunOutScreen"});
    EXPECT_TRUE(rig.errors.Has("[CurrenciesManager] Unable to open the run-out screen for a spend of 60 coins"));
}

// Ten of 50 coins pass the gate, and the animated flag selects AnimateSpend in place of the
// display update, which is why the updates stay empty.
TEST_F(CurrenciesManagerTest, TheAnimatedSpendPlaysTheSpendAnimation)
{
    EXPECT_TRUE(wallet.IsNeedShowRunOutOrLogIn(CurrencyType::Coins, 10, false, true, PurchasedItemType::Unknown));
    EXPECT_EQ(counters.spends, std::vector<CurrencyType>{CurrencyType::Coins});
    EXPECT_TRUE(counters.updates.empty());
}

} // namespace
} // namespace Orvane::Commerce
