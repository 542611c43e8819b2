/*
 * Checks which events UserProfile raises for which change, what its getters return, and how
 * loading the account succeeds or fails. The fixture subscribes to the three events and writes
 * their names into one list, so an expectation covers both the selection and the order. Most cases
 * feed records in directly through UpdateAccountInfoExternal; the start and refresh cases go
 * through the loopback server with scripted replies.
 */
#include "src/backend/identity/UserProfile.h"

#include "src/backend/identity/IdentityHarness_testsupport.h"
#include "src/backend/records/BalancesData.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::Testing;
using Platform::Task;

namespace {

// Lets a test hand over an arbitrary balance map, including one with keys missing.
struct BalanceMap : Protocol::IBalancesProvider {
    std::map<std::string, int> map;
    const std::map<std::string, int>& Balances() const override { return map; }
};

// Builds a ghost account whose name is fixed, so two calls with the same arguments give separate
// records with equal content.
std::shared_ptr<Protocol::AccountInfoResource> Account(int id, std::map<std::string, int> balances,
                                                       std::string avatar = "a.png")
{
    auto info = std::make_shared<Protocol::AccountInfoResource>();
    info->id = id;
    info->isGhost = true;
    info->name = "Guest";
    info->avatarUrl = std::move(avatar);
    info->balances = std::move(balances);
    return info;
}

class UserProfileTest : public ::testing::Test {
protected:
    UserProfileTest()
    {
        // Each handler captures its own copy of the name, as the loop variable is gone by the time
        // an event fires.
        for (auto [name, event] :
             {std::pair{"user", &t.profile->OnUserChanged()}, std::pair{"balance", &t.profile->OnBalanceUpdated()},
              std::pair{"page", &t.profile->OnProfilePageUpdated()}})
            subscriptions.push_back(event->Subscribe([this, name = std::string(name)] { events.push_back(name); }));
    }
    // Returns the events since the last call and empties the list, so each expectation covers one
    // step.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    IdentityHarness t{true};
    std::vector<std::string> events;
    // Declared after the harness and the event list, so the subscriptions end before either of
    // them is destroyed.
    std::vector<Platform::Subscription> subscriptions;
};

using Events = std::vector<std::string>;

} // namespace

// Walks through one change at a time, each compared with the record of the step before: first
// info, repeat, amount, extra key, avatar and id.
TEST_F(UserProfileTest, EventsFollowWhatChanged)
{
    t.profile->UpdateAccountInfoExternal(Account(7, {{"coins", 5}}));
    EXPECT_EQ(Take(), (Events{"user", "balance", "page"}));
    t.profile->UpdateAccountInfoExternal(Account(7, {{"coins", 5}}));
    EXPECT_EQ(Take(), Events{}) << "the same info again";
    t.profile->UpdateAccountInfoExternal(Account(7, {{"coins", 6}}));
    // The page event comes along because unequal balances alone count as a page change.
    EXPECT_EQ(Take(), (Events{"balance", "page"}));
    t.profile->UpdateAccountInfoExternal(Account(7, {{"coins", 6}, {"ad_pass_tokens", 0}}));
    // An explicit 0 for ad passes is not the same as a missing key, although AdPassBalance returns
    // 0 in both cases.
    EXPECT_EQ(Take(), (Events{"balance", "page"})) << "another count of balances differs";
    t.profile->UpdateAccountInfoExternal(Account(7, {{"coins", 6}, {"ad_pass_tokens", 0}}, "b.png"));
    EXPECT_EQ(Take(), Events{"page"});
    t.profile->UpdateAccountInfoExternal(Account(8, {{"coins", 6}, {"ad_pass_tokens", 0}}, "b.png"));
    // Balances carry over unchanged from user 7 to user 8, so no balance event is raised even
    // though the user differs.
    EXPECT_EQ(Take(), (Events{"user", "page"}));
}

// An empty map counts as absent, which equals the absent balances before the first info.
TEST_F(UserProfileTest, FirstInfoWithoutBalancesRaisesNoBalanceEvent)
{
    t.profile->UpdateAccountInfoExternal(Account(7, {}));
    EXPECT_EQ(Take(), (Events{"user", "page"}));
}

TEST_F(UserProfileTest, ChangedCredentialsRaiseThePageEvent)
{
    t.auth->SetGhostToken("ghost");
    t.auth->SetGhostId("7");
    t.profile->UpdateAccountInfoExternal(Account(7, {{"coins", 5}}));
    // Discards the events of the first record, so that the expectation below covers the linked one
    // alone.
    Take();
    auto linkedElsewhere = Account(7, {{"coins", 5}});
    linkedElsewhere->isGhost = false;
    Protocol::SocialAccountResource google;
    google.provider = "google";
    linkedElsewhere->socialAccounts.emplace().push_back(google);
    t.profile->UpdateAccountInfoExternal(linkedElsewhere);
    EXPECT_EQ(Take(), Events{"page"});
    // OriginName asks AuthService, so this also shows that the service adopted the login method
    // from the record's social accounts.
    EXPECT_EQ(t.profile->OriginName(), "Google");
}

TEST_F(UserProfileTest, NeutralValuesBeforeTheFirstInfo)
{
    EXPECT_FALSE(t.profile->IsInitialized());
    EXPECT_EQ(t.profile->Id(), 0);
    EXPECT_EQ(t.profile->Name(), "");
    EXPECT_EQ(t.profile->Email(), "");
    EXPECT_EQ(t.profile->AvatarUrl(), "");
    EXPECT_EQ(t.profile->Locale(), "");
    EXPECT_EQ(t.profile->GhostId(), "");
    EXPECT_FALSE(t.profile->IsGhost());
    EXPECT_EQ(t.profile->Balance(), 0);
    EXPECT_EQ(t.profile->AdPassBalance(), 0);
    EXPECT_FALSE(t.profile->RegisteredAt().has_value());
    EXPECT_FALSE(t.profile->SocialAccountLinkedAt().has_value());
    EXPECT_FALSE(t.profile->OriginName().has_value());
    ErrorLines errors{true};
    Protocol::BalancesData data;
    // Without an account record there is nowhere to store the amounts, so the call logs one error
    // and raises no event.
    t.profile->UpdateBalance(&data);
    EXPECT_EQ(Take(), Events{});
    EXPECT_EQ(errors.Lines().size(), 1u);
}

TEST_F(UserProfileTest, BalanceUpdates)
{
    ErrorLines errors{true};
    t.profile->UpdateAccountInfoExternal(Account(7, {{"coins", 5}, {"gems", 2}}));
    Take();
    Protocol::BalancesData data;
    data.coinsBalance = 5;
    data.adPassBalance = 1;
    // The first call adds an ad pass entry of 1, the second changes nothing, and both raise the
    // event.
    t.profile->UpdateBalance(&data);
    t.profile->UpdateBalance(&data);
    EXPECT_EQ(Take(), (Events{"balance", "balance"})) << "raised even when unchanged";
    EXPECT_EQ(t.profile->AdPassBalance(), 1);
    // The key that IBalanceData does not carry survives the update.
    EXPECT_EQ(t.profile->AccountInfo()->balances.at("gems"), 2);

    BalanceMap provider;
    // Exactly what the in-place update left behind: 5 coins, 1 ad pass and the untouched 2 gems.
    provider.map = {{"coins", 5}, {"ad_pass_tokens", 1}, {"gems", 2}};
    t.profile->UpdateBalance(&provider);
    EXPECT_EQ(Take(), Events{}) << "an equal map";
    provider.map = {{"coins", 9}};
    t.profile->UpdateBalance(&provider);
    EXPECT_EQ(Take(), Events{"balance"});
    EXPECT_EQ(t.profile->Balance(), 9);
    EXPECT_EQ(t.profile->AdPassBalance(), 0) << "the map replaces every key";

    // A bare nullptr would fit both overloads, so the casts pick one each.
    t.profile->UpdateBalance(static_cast<const Protocol::IBalanceData*>(nullptr));
    t.profile->UpdateBalance(static_cast<const Protocol::IBalancesProvider*>(nullptr));
    // Comparing the complete list also proves that the successful updates above logged nothing.
    EXPECT_EQ(errors.Lines(),
              (std::vector<std::string>{"[UserProfile] Error while try to apply empty balances",
                                        "[UserProfile] Unable to update balance, empty balance provider"}));
}

TEST(UserProfileValueEquals, ComparesMapsByContent)
{
    using Map = std::map<std::string, int>;
    Map five{{"coins", 5}}, fiveAgain{{"coins", 5}}, withPasses{{"coins", 5}, {"ad_pass_tokens", 0}},
        other{{"gems", 5}};
    EXPECT_TRUE(Login::UserProfile::ValueEquals(nullptr, nullptr));
    EXPECT_TRUE(Login::UserProfile::ValueEquals(&five, &five));
    EXPECT_TRUE(Login::UserProfile::ValueEquals(&five, &fiveAgain));
    EXPECT_FALSE(Login::UserProfile::ValueEquals(&five, nullptr));
    EXPECT_FALSE(Login::UserProfile::ValueEquals(&five, &withPasses));
    // Both maps have one entry with the value 5, so the key is what tells them apart.
    EXPECT_FALSE(Login::UserProfile::ValueEquals(&five, &other));
    EXPECT_FALSE(Login::UserProfile::ValueEquals(&five, &other, [](int, int) { return true; }))
        << "keys must match whatever the comparer";
}

TEST_F(UserProfileTest, StartLoadsTheAccountWhenNoneCameWithTheCredentials)
{
    // The reply has link times 50 and 20 and one account without any, which is why 20 is expected
    // below.
    t.h.SetReply([](const std::string&) {
        return Reply{
            200,
            R"({"data":{"id":12,"name":"Kim","balances":{"coins":3},"social_accounts":[{"provider":"google","linked_at":50},{"provider":"facebook","linked_at":20},{"provider":"apple"}]}})",
            {}};
    });
    t.auth->SetGhostToken("ghost");
    t.auth->SetGhostId("12");
    t.SyncToken();
    // The profile lists the auth service's initialization as a dependency, so that service is
    // started too.
    Task<> authStart = t.auth->StartInitializationAsync({});
    Task<> start = t.profile->StartInitializationAsync({});
    ASSERT_TRUE(t.h.WaitFor(start));
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(t.h.Received().back().path.find("/v2/account/info") != std::string::npos);
    EXPECT_EQ(t.profile->Name(), "Kim");
    EXPECT_EQ(t.profile->SocialAccountLinkedAt(), 20);

    // From here on the server fails, so the two refreshes below meet the same error and show their
    // two ways of reporting it: false and a faulted task.
    t.h.SetReply([](const std::string&) { return Reply{500, "{}", {}}; });
    Task<bool> refresh = t.profile->UpdateAccountInfoAsync();
    ASSERT_TRUE(t.h.WaitFor(refresh));
    EXPECT_FALSE(refresh.GetResult());
    Task<> throwing = t.profile->UpdateAccountInfoThrowsAsync({}, false);
    ASSERT_TRUE(t.h.WaitFor(throwing));
    EXPECT_TRUE(throwing.IsFaulted());
    EXPECT_EQ(t.profile->Name(), "Kim") << "a failed refresh keeps the account";
}

TEST_F(UserProfileTest, FailedAccountLoadFailsTheStart)
{
    t.h.SetReply([](const std::string&) { return Reply{500, "{}", {}}; });
    t.auth->SetGhostToken("ghost");
    t.auth->SetGhostId("12");
    Task<> authStart = t.auth->StartInitializationAsync({});
    Task<> start = t.profile->StartInitializationAsync({});
    ASSERT_TRUE(t.h.WaitFor(start));
    EXPECT_TRUE(start.IsFaulted());
    // Both tasks have to fault: the initialization task for services that depend on the profile,
    // and the start task for its direct caller.
    EXPECT_TRUE(t.profile->InitializationTask().IsFaulted());
}
