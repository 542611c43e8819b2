/*
 * Drives the access manager through its public methods, with a fake client, doubles for its
 * neighbours and a loop and clock that the tests move by hand. A typical test caches a title,
 * starts a call, answers the recorded request by its index and reads the finished task once the
 * loop has run. Indexes count from the first request of the test, so a call added earlier shifts
 * the later ones. The first tests read hand-built records and need no request, the next cover the
 * shared fetch and the cache, and the last cover unlocking, including a manager destroyed with
 * work in flight.
 */
#include "src/commerce/ToonsAccessManager.h"

#include "platform/runtime/Cancellation.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/commerce/AccessRig_testsupport.h"
#include "tests/doubles/CommerceDoubles.h"
#include "tests/doubles/LoginControllerDouble.h"
#include "src/screens/UiBlocker.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Orvane::Commerce {
namespace {

using nlohmann::json;
using Protocol::EpisodeAccessData;
using Protocol::ToonAccessData;
using AccessRecord = std::shared_ptr<ToonAccessData>;

constexpr int AccessToon = 7;
// The one locked episode of TitleAccess; 101 to 103 are open from the start.
constexpr int AccessLockedEpisode = 104;

// An episode entry as the back end writes it.
json EpisodeEntry(int id, bool free, bool access)
{
    // Both pass flags are the opposite of free, so only an episode that is not free can be offered
    // a pass.
    return json{{"episode_id", id}, {"free", free}, {"access", access}, {"daily_pass", !free}, {"ad_pass", !free}};
}

// A title of three free episodes and one locked, for 5 coins each, 12 for all.
json TitleAccess()
{
    // The title's own daily flag is off although episode 104 carries one, so the daily pass is
    // offered there but cannot be used. The ad pass is on and has no instant, which makes it free
    // at once.
    return json{
        {"episode_price", 5},
        {"subscription", false},
        {"bulk_price", 12},
        {"daily_pass", false},
        {"ad_pass", true},
        {"ad_pass_price", 1},
        {"episodes", json::array({EpisodeEntry(101, true, true), EpisodeEntry(102, true, true),
                                  EpisodeEntry(103, true, true), EpisodeEntry(AccessLockedEpisode, false, false)})}};
}

// The two numbers are the balances left after the unlock, not what it cost: 45 coins stands for 50
// less the episode price of 5.
json UnlockAnswer(json access, int coins, int tokens)
{
    return json{{"balances", {{"coinsBalance", coins}, {"adPassBalance", tokens}}},
                {"toonAccessData", std::move(access)}};
}

// Takes the record by value, so the caller's copy stays as it was and can serve as the locked
// version later. An id that is not in the list changes nothing.
json WithEpisodeState(json access, int id, bool free, bool open)
{
    for (json& episode : access["episodes"])
        if (episode["episode_id"] == id) {
            episode["free"] = free;
            episode["access"] = open;
        }
    return access;
}

class ToonsAccessManagerTest : public ::testing::Test {
protected:
    ToonsAccessManagerTest()
    {
        // These amounts decide whether an unlock can be afforded. The balances an answer brings
        // are checked on the rig's profile instead, so a test may set one without the other.
        currencies.amounts = {{CurrencyType::Coins, 50}, {CurrencyType::AdPass, 3}};
        manager.Initialize();
        updates = manager.OnToonAccessDataUpdated().Subscribe(
            [this](int toonId, const AccessRecord& record) { updated.emplace_back(toonId, record); });
    }

    // Gives continuations the frames they need to run, since an answered request reaches the
    // waiting task through the loop.
    void Settle() { rig.Loop().RunFrames(2); }
    // For well-formed answers with status 200. Tests that need another status or a broken body
    // call the client directly and let the loop run themselves.
    void Answer(std::size_t call, const json& body)
    {
        client.Answer(call, 200, body.dump());
        Settle();
    }
    template <class T>
    T Result(const Platform::Task<T>& task)
    {
        Settle();
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        // The check above does not stop the test, so an unfinished or failed task gives an empty
        // value here instead of being asked for a result. A test that expects false still fails
        // through that check.
        return task.IsCompletedSuccessfully() ? task.GetResult() : T{};
    }
    // Fetches and caches the title's record.
    AccessRecord Cached(const json& body = TitleAccess())
    {
        // Forced, so that a second use in one test brings a new record instead of the cached one.
        // The answer goes to the newest call, so no fetch for this title may be in flight already,
        // or this one would join it and the index would point at another request.
        auto fetching = manager.GetToonAccess(AccessToon, true, {});
        Answer(client.calls.size() - 1, body);
        return Result(fetching);
    }
    bool Blocked() { return rig.blocker.IsBlockedBy(&manager); }
    std::string LastUrl() const { return client.calls.back().url; }

    Commerce::Testing::WalletRig rig;
    Orvane::Testing::FakeGameClient client;
    Testing::CountersManagerDouble counters;
    Testing::CurrenciesManagerDouble currencies;
    Testing::SubscriptionManagerDouble subscriptions;
    Login::Testing::LoginControllerDouble login;
    // Declared after the doubles and the rig because members are destroyed in reverse order: the
    // manager goes first, while everything it refers to is still alive. The braced list follows
    // the field order of Dependencies.
    ToonsAccessManager manager{{counters, client, rig.Profile(), login, rig.blocker, rig.time, rig.reader, currencies,
                                rig.screens, subscriptions}};
    std::vector<std::pair<int, AccessRecord>> updated;
    // Declared after the list its callback writes to, so the subscription is destroyed before that
    // list.
    Platform::Subscription updates;
};

// --- The rules on crafted records -------------------------------------------------------------

TEST_F(ToonsAccessManagerTest, PassesAreOfferedAndUsableAsTheTitleAndTheEpisodeSay)
{
    const std::string past = std::to_string(rig.time.UnixSeconds() - 60);
    const std::string future = std::to_string(rig.time.UnixSeconds() + 60);
    // The optional flags d and a belong to the episode, td and ta to the title. Keeping them apart
    // lets a row show which of the two levels decides a result.
    struct Case {
        const char* name;
        std::optional<bool> d, a;
        bool td, ta;
        std::string dailyAt, adAt;
        bool dailyOffered, dailyUsable, adOffered, adUsable;
    };
    // The daily pass is usable when the episode flag, the title flag and a past instant all agree.
    // The ad pass is offered when the episode has it and the title's daily pass is not free now.
    // In "title daily, episode ad only" the daily instant is past, so the ad pass is withheld
    // although the episode has no daily pass; in "daily waiting, ad free" the daily instant is 60
    // seconds ahead, so the ad pass is both offered and usable.
    const std::vector<Case> cases = {
        {"daily usable now", true, true, true, true, past, past, true, true, false, false},
        {"daily waiting, ad free", true, true, true, true, future, past, true, false, true, true},
        {"daily waiting, ad waiting", true, true, true, true, future, future, true, false, true, false},
        {"daily on the episode only", true, true, false, true, past, past, true, false, true, true},
        {"title daily, episode ad only", false, true, true, true, past, past, false, false, false, false},
        {"ad only", false, true, false, true, past, past, false, false, true, true},
        {"ad on the episode, not the title", false, true, false, false, past, past, false, false, true, false},
        {"no ad, daily waiting", true, false, true, true, future, past, true, false, false, false},
        {"no ad, daily free", true, false, true, true, past, past, true, true, false, false},
        {"flags absent", std::nullopt, std::nullopt, true, true, past, past, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToonAccessData access;
        access.isDailyPass = c.td;
        access.isAdPass = c.ta;
        access.dailyPassAvailableAt = c.dailyAt;
        access.adPassAvailableAt = c.adAt;
        EpisodeAccessData episode;
        episode.episodeId = AccessLockedEpisode;
        episode.isDailyPass = c.d;
        episode.isAdPass = c.a;
        access.episodes = std::vector<EpisodeAccessData>{episode};
        EXPECT_EQ(manager.IsDailyPassUnlockAvailable(access, AccessLockedEpisode), c.dailyOffered);
        EXPECT_EQ(manager.IsDailyPassInteractable(access, AccessLockedEpisode), c.dailyUsable);
        EXPECT_EQ(manager.IsAdPassUnlockAvailable(access, AccessLockedEpisode), c.adOffered);
        EXPECT_EQ(manager.IsAdPassInteractable(access, AccessLockedEpisode), c.adUsable);
        // The record holds a single episode, so the answer for any episode has to match the answer
        // for that one.
        EXPECT_EQ(manager.IsDailyPassAnyEpisodeAvailable(access), c.dailyUsable);
        EXPECT_EQ(manager.IsAdPassAnyEpisodeAvailable(access), c.adUsable);
        // A missing episode is offered nothing.
        EXPECT_FALSE(manager.IsDailyPassUnlockAvailable(access, 999));
        EXPECT_FALSE(manager.IsAdPassUnlockAvailable(access, 999));
    }
}

TEST_F(ToonsAccessManagerTest, APassIsFreeOnlyWhenItsInstantIsAbsentOrPast)
{
    // Read once, so that every row is built around the same second.
    const std::int64_t now = rig.time.UnixSeconds();
    struct Case {
        std::optional<std::string> availableAt;
        bool free;
        TimeSpan left;
    };
    // An absent instant means free, but one that is present and cannot be read, such as "soon" or
    // digits followed by "x", counts as not free and shows no time left. An instant equal to now
    // is not free yet either: a zero timer therefore does not prove that the pass can be used.
    const std::vector<Case> cases = {
        {std::nullopt, true, TimeSpan::Zero()},
        {"", false, TimeSpan::Zero()},
        {"soon", false, TimeSpan::Zero()},
        {std::to_string(now) + "x", false, TimeSpan::Zero()},
        {std::to_string(now), false, TimeSpan::Zero()},
        {std::to_string(now - 1), true, TimeSpan::Zero()},
        {std::to_string(now + 3600), false, TimeSpan::FromHours(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.availableAt.value_or("(absent)"));
        ToonAccessData access;
        access.isDailyPass = true;
        access.dailyPassAvailableAt = c.availableAt;
        EpisodeAccessData episode;
        episode.episodeId = AccessLockedEpisode;
        episode.isDailyPass = true;
        access.episodes = std::vector<EpisodeAccessData>{episode};
        EXPECT_EQ(manager.IsDailyPassInteractable(access, AccessLockedEpisode), c.free);
        EXPECT_EQ(manager.GetPassTimerLeft(c.availableAt), c.left);
    }
    // The timer follows the app clock.
    rig.time.now = rig.time.now + TimeSpan::FromMinutes(20);
    // The instant lay 60 minutes ahead and the clock has moved 20, which leaves 40.
    EXPECT_EQ(manager.GetPassTimerLeft(std::to_string(now + 3600)), TimeSpan::FromMinutes(40));
}

TEST_F(ToonsAccessManagerTest, TimeLimitedAccessEndsAtItsInstantOnTheAppClock)
{
    const std::int64_t now = rig.time.UnixSeconds();
    ToonAccessData access;
    // Every episode here has access, so the empty results below speak of the time limit alone: id
    // 1 ends in two hours, id 2 ended five seconds ago and id 4 has an instant that is not a
    // number.
    for (const auto& [id, expiresAt] : std::vector<std::pair<int, std::string>>{
             {1, std::to_string(now + 7200)}, {2, std::to_string(now - 5)}, {3, ""}, {4, "tomorrow"}}) {
        EpisodeAccessData episode;
        episode.episodeId = id;
        episode.hasAccess = true;
        episode.accessExpiresAt = expiresAt;
        // The list is optional and starts absent, so the first round has to create it before
        // anything is pushed.
        if (!access.episodes)
            access.episodes.emplace();
        access.episodes->push_back(episode);
    }
    EXPECT_EQ(manager.GetAccessExpiresAt(access, 1), DateExtensions::FromUnixTimeSeconds(now + 7200));
    EXPECT_EQ(manager.GetAccessExpiresAt(access, 2), std::nullopt);
    EXPECT_EQ(manager.GetAccessExpiresAt(access, 3), std::nullopt);
    EXPECT_EQ(manager.GetAccessExpiresAt(access, 4), std::nullopt);
    // No entry has id 5, and a missing episode gives no instant, just like an expired one.
    EXPECT_EQ(manager.GetAccessExpiresAt(access, 5), std::nullopt);
    // Puts the clock on the very second the access ends. The instant is no longer reported then,
    // so the limit counts as reached at equality.
    rig.time.now = DateExtensions::FromUnixTimeSeconds(now + 7200);
    EXPECT_EQ(manager.GetAccessExpiresAt(access, 1), std::nullopt);
}

TEST_F(ToonsAccessManagerTest, FreeOrAccessOpensAnEpisodeAndOnlyTheLockedAskForABuyOut)
{
    ToonAccessData access;
    access.bulkPrice = 12;
    EpisodeAccessData freeWithoutFlag;
    freeWithoutFlag.episodeId = 1;
    freeWithoutFlag.isFree = true;
    EpisodeAccessData bought;
    bought.episodeId = 2;
    bought.hasAccess = true;
    EpisodeAccessData noId;
    noId.hasAccess = true;
    // The entry without an id stands first to show that the lookup passes over it. The order also
    // matters to the pointer check below, which expects episode 2 at index 2.
    access.episodes = std::vector<EpisodeAccessData>{noId, freeWithoutFlag, bought};

    EXPECT_TRUE(manager.IsEpisodeAccess(&access, 1));
    EXPECT_FALSE(manager.HasEpisodeAccess(&access, 1)); // the access flag alone
    EXPECT_TRUE(manager.IsEpisodeAccess(&access, 2));
    EXPECT_FALSE(manager.IsEpisodeAccess(nullptr, 2));
    EXPECT_FALSE(manager.IsEpisodeAccess(&access, 3));
    EXPECT_TRUE(rig.errors.Has("[ToonsAccessManager] No Episode access data: '3'"));
    // Compares addresses, so a lookup that returned a copy of the entry would fail here.
    EXPECT_EQ(manager.GetEpisodeAccessData(access, 2), &(*access.episodes)[2]);

    // Every episode free or bought: nothing to buy, however the free ones are flagged.
    EXPECT_FALSE(manager.IsAnyToonEpisodeLockedAndBuyoutAvailable(access));
    // Neither flag is set, which is what makes an episode locked. Adding it may move the list's
    // storage, so entry pointers taken before this point must not be used after it.
    EpisodeAccessData locked;
    locked.episodeId = 4;
    access.episodes->push_back(locked);
    EXPECT_TRUE(manager.IsAnyToonEpisodeLockedAndBuyoutAvailable(access));
    // With a locked episode still present, only the price can turn the offer off: an absent price
    // and a price of 0 both do.
    for (std::optional<int> price : {std::optional<int>(), std::optional<int>(0)}) {
        access.bulkPrice = price;
        EXPECT_FALSE(manager.IsAnyToonEpisodeLockedAndBuyoutAvailable(access));
    }
}

TEST_F(ToonsAccessManagerTest, PassCountsNameTheEpisodesAndThePrice)
{
    ToonAccessData access;
    access.dailyPassEpisodes = 2;
    access.adPassEpisodes = 4;
    access.adPassPrice = 3;
    // The daily pass always costs one per episode, so the 1 comes from the rule and not from the
    // record, while the ad pass takes its 3 from adPassPrice.
    EXPECT_EQ(manager.GetPassAccessCount(access, PassType::DailyPass), std::make_pair(2, 1));
    EXPECT_EQ(manager.GetPassAccessCount(access, PassType::AdPass), std::make_pair(4, 3));
    EXPECT_EQ(manager.GetPassAccessCount(access, PassType::None), std::make_pair(0, 0));
}

// --- The cache and the fetch ------------------------------------------------------------------

TEST_F(ToonsAccessManagerTest, OneFetchPerTitleServesEveryAskerAndIsCached)
{
    // None of these calls is awaited before the next begins, so all three have to share one
    // request, the forced one included.
    auto first = manager.GetToonAccess(AccessToon, false, {});
    auto second = manager.GetToonAccess(AccessToon, false, {});
    auto forced = manager.GetToonAccess(AccessToon, true, {}); // joins the fetch in flight
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(LastUrl(), "/v1/toons/7/access");
    Answer(0, TitleAccess());
    const AccessRecord record = Result(first);
    ASSERT_NE(record, nullptr);
    // Records are compared as pointers, so every asker must hold the same object and not merely an
    // equal one.
    EXPECT_EQ(Result(second), record);
    EXPECT_EQ(Result(forced), record);
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0], std::make_pair(AccessToon, record));

    // No answer is prepared for this call, so it can only finish from the cache.
    EXPECT_EQ(Result(manager.GetToonAccess(AccessToon, false, {})), record);
    EXPECT_EQ(client.calls.size(), 1u);
}

TEST_F(ToonsAccessManagerTest, EveryFetchedRecordIsAnUpdateAndAFailedOneKeepsTheCache)
{
    const AccessRecord first = Cached();
    const AccessRecord second = Cached(); // equal in every field, yet a new record
    EXPECT_NE(first, second);
    EXPECT_EQ(updated.size(), 2u);

    auto failing = manager.GetToonAccess(AccessToon, true, {});
    // The two cached fetches used indexes 0 and 1, which makes the forced one index 2.
    client.Fail(2, 500, "down");
    Settle();
    EXPECT_EQ(Result(failing), nullptr);
    EXPECT_EQ(updated.size(), 2u);
    // The asker of the failed fetch got null, yet the last good record is still served to those
    // who do not force a request.
    EXPECT_EQ(Result(manager.GetToonAccess(AccessToon, false, {})), second);
    ASSERT_FALSE(rig.errors.lines.empty());
    // A search backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(rig.errors.lines.back().rfind("[ToonsAccessManager] Get toon access (toonId:7) request exception, "
                                            "message = ",
                                            0),
              0u);
}

TEST_F(ToonsAccessManagerTest, ACallersCancellationEndsOnlyItsOwnWait)
{
    Platform::CancellationTokenSource leaving;
    auto cancelled = manager.GetToonAccess(AccessToon, false, leaving.Token());
    auto staying = manager.GetToonAccess(AccessToon, false, {});
    // Cancelled while the request is still unanswered and a second caller is waiting on it. If the
    // token reached the request itself, that second caller would lose its answer too.
    leaving.Cancel();
    Settle();
    EXPECT_TRUE(cancelled.IsCanceled());
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_FALSE(client.calls[0].source.GetTask().IsCompleted()); // the fetch goes on

    Answer(0, TitleAccess());
    EXPECT_NE(Result(staying), nullptr);
    EXPECT_EQ(updated.size(), 1u);
}

TEST_F(ToonsAccessManagerTest, AFetchStartedBeforeASignInStoresNothingAndItsAskerGetsTheNewAccount)
{
    const AccessRecord before = Cached();
    auto asking = manager.GetToonAccess(AccessToon, true, {});
    ASSERT_EQ(client.calls.size(), 2u);
    // Comes between the request and its answer, which is the order that makes the coming answer
    // belong to the previous account.
    login.AcceptLogIn(); // signs in: the cache is cleared
    // Drops the update from the first fetch, so the counts below cover only what happens after the
    // sign-in.
    updated.clear();

    // This answer shows episode 104 as open and the next one shows it locked, so the state of 104
    // later tells which of the two the asker received.
    Answer(1, WithEpisodeState(TitleAccess(), AccessLockedEpisode, false, true)); // the previous account's answer
    EXPECT_TRUE(updated.empty());
    // The asker did not call again: its one pending task goes on to wait for a new request, made
    // for the account now signed in.
    ASSERT_EQ(client.calls.size(), 3u); // asked again for the current account
    Answer(2, TitleAccess());
    const AccessRecord record = Result(asking);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(manager.IsEpisodeAccess(record.get(), AccessLockedEpisode));
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].second, record);
    EXPECT_NE(record, before);
}

TEST_F(ToonsAccessManagerTest, ASubscriptionChangeDropsOnlyTheSubscriptionTitles)
{
    auto plain = manager.GetToonAccess(1, false, {});
    Answer(0, TitleAccess());
    json premium = TitleAccess();
    // This flag on the title is what the subscription change looks at. Title 1 keeps it false and
    // so keeps its record.
    premium["subscription"] = true;
    auto premiumFetch = manager.GetToonAccess(2, false, {});
    Answer(1, premium);
    const AccessRecord plainRecord = Result(plain);
    ASSERT_NE(Result(premiumFetch), nullptr);

    subscriptions.Change("premium");
    EXPECT_EQ(Result(manager.GetToonAccess(1, false, {})), plainRecord);
    EXPECT_EQ(client.calls.size(), 2u);
    // Title 2 has to be requested again, which makes three calls. The request stays unanswered, so
    // the fourth call below can only come from title 1.
    auto again = manager.GetToonAccess(2, false, {});
    EXPECT_EQ(client.calls.size(), 3u);

    login.AcceptLogIn(); // either way of the login status empties the cache
    auto refetched = manager.GetToonAccess(1, false, {});
    EXPECT_EQ(client.calls.size(), 4u);
}

TEST_F(ToonsAccessManagerTest, NoAccessIsAskedAboutAsNoAnswer)
{
    auto asking = manager.HasToonAccess(AccessToon, 101);
    client.Fail(0, 404);
    EXPECT_FALSE(Result(asking));

    auto available = manager.IsUnlockAvailable(AccessToon, AccessLockedEpisode, AccessType::Coins);
    client.Fail(1, 404);
    // The loop is run directly because Result expects a task that succeeded, and this one is meant
    // to fault.
    Settle();
    EXPECT_TRUE(available.IsFaulted()); // not an answer, never "available"
}

TEST_F(ToonsAccessManagerTest, UnlockAvailabilityReadsTheBalanceAndThePasses)
{
    json access = TitleAccess();
    // The ad pass starts out waiting, with its instant 60 seconds ahead, so that moving the clock
    // can free it.
    access["ad_pass_available_at"] = std::to_string(rig.time.UnixSeconds() + 60);
    Cached(access);
    // A balance equal to the price of 5 is enough, and 4 is one short.
    currencies.amounts[CurrencyType::Coins] = 5;
    EXPECT_TRUE(Result(manager.IsUnlockAvailable(AccessToon, AccessLockedEpisode, AccessType::Coins)));
    currencies.amounts[CurrencyType::Coins] = 4;
    EXPECT_FALSE(Result(manager.IsUnlockAvailable(AccessToon, AccessLockedEpisode, AccessType::Coins)));
    EXPECT_FALSE(Result(manager.IsUnlockAvailable(AccessToon, AccessLockedEpisode, AccessType::DailyPass)));
    EXPECT_FALSE(Result(manager.IsUnlockAvailable(AccessToon, AccessLockedEpisode, AccessType::AddPass)));
    // Two minutes carry the clock past the instant. The cached record itself has not changed, so
    // availability is worked out from the clock at each question.
    rig.time.now = rig.time.now + TimeSpan::FromMinutes(2);
    EXPECT_TRUE(Result(manager.IsUnlockAvailable(AccessToon, AccessLockedEpisode, AccessType::AddPass)));
    // A value outside the known access types is refused with a log line instead of being treated
    // as available.
    EXPECT_FALSE(Result(manager.IsUnlockAvailable(AccessToon, AccessLockedEpisode, static_cast<AccessType>(9))));
    EXPECT_TRUE(rig.errors.Has("[ToonsAccessManager] Unknown access type 9"));
}

// --- Unlocks ----------------------------------------------------------------------------------

TEST_F(ToonsAccessManagerTest, AnOpenEpisodeOpensAtOnceWithoutARequest)
{
    Cached();
    auto unlocking = manager.UnlockEpisode(AccessToon, 103, AccessType::Coins, Protocol::ToonTypeSingle::Comic, true);
    EXPECT_TRUE(Result(unlocking));
    EXPECT_EQ(client.calls.size(), 1u);
    // Each entry holds the title, the episode and the auto-unlock flag, so the flag given to the
    // unlock has to reach the reader unchanged.
    EXPECT_EQ(rig.reader.opens, (std::vector<std::tuple<int, int, bool>>{{AccessToon, 103, true}}));
    EXPECT_FALSE(Blocked());
}

TEST_F(ToonsAccessManagerTest, ACoinUnlockAppliesTheBalanceAnimatesAndOpensAfterTheAnimation)
{
    Cached();
    auto unlocking = manager.UnlockEpisode(AccessToon, AccessLockedEpisode, AccessType::Coins,
                                           Protocol::ToonTypeSingle::Comic, false);
    Settle();
    // The blocker is held while the request is in flight, and is released once the answer is in,
    // before the animation has ended.
    EXPECT_TRUE(Blocked());
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(LastUrl(), "/v1/toons/7/episodes/104/unlock/coins?episode=104&toon=7&type=coins");
    Answer(1, UnlockAnswer(WithEpisodeState(TitleAccess(), AccessLockedEpisode, false, true), 45, 3));

    EXPECT_EQ(rig.Profile().Balance(), 45);
    EXPECT_EQ(counters.spends, std::vector<CurrencyType>{CurrencyType::Coins});
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(updated.size(), 2u);
    // The spend animation lasts 1000 ms. After 950 the reader must still be closed, and 60 more
    // make 1010, which is past the end.
    rig.Loop().Advance(ToonsAccessManager::SpendAnimationMs - 50);
    EXPECT_TRUE(rig.reader.opens.empty());
    rig.Loop().Advance(60);
    EXPECT_TRUE(Result(unlocking));
    EXPECT_EQ(rig.reader.opens, (std::vector<std::tuple<int, int, bool>>{{AccessToon, AccessLockedEpisode, false}}));
}

TEST_F(ToonsAccessManagerTest, PassUnlocksTakeTheirBalancesByTheirOwnRule)
{
    struct Case {
        AccessType type;
        const char* word;
        int coinsAfter;
        int tokensAfter;
    };
    // The daily pass leaves the balances as they were; the ad pass takes them without animation.
    for (const Case& c :
         {Case{AccessType::DailyPass, "daily_pass", 50, 3}, Case{AccessType::AddPass, "ad_pass", 50, 2}}) {
        SCOPED_TRACE(c.word);
        json access = TitleAccess();
        // TitleAccess leaves the title's daily flag off, and without it the daily pass could not
        // be used at all.
        access["daily_pass"] = true;
        Cached(access);
        // A daily pass that is free now would withhold the ad pass. Moving its instant an hour
        // ahead makes the ad pass available, and the forced fetch puts this record in place of the
        // first.
        if (c.type == AccessType::AddPass) {
            json later = access;
            later["daily_pass_available_at"] = std::to_string(rig.time.UnixSeconds() + 3600);
            Cached(later);
        }
        // Both rounds share one reader, so the opening from the daily pass round has to go before
        // this round counts its own.
        rig.reader.opens.clear();
        auto unlocking =
            manager.UnlockEpisode(AccessToon, AccessLockedEpisode, c.type, Protocol::ToonTypeSingle::Novel, false);
        Settle();
        ASSERT_EQ(LastUrl(),
                  std::string("/v1/toons/7/episodes/104/unlock/") + c.word + "?episode=104&toon=7&type=" + c.word);
        // The answer carries 1 coin and 2 tokens in both rounds. The daily pass round must ignore
        // them and stay at 50 and 3, while the ad pass round must take both.
        Answer(client.calls.size() - 1, UnlockAnswer(WithEpisodeState(access, AccessLockedEpisode, false, true), 1, 2));
        EXPECT_TRUE(Result(unlocking));
        EXPECT_EQ(rig.Profile().Balance(), c.type == AccessType::AddPass ? 1 : 50);
        EXPECT_EQ(rig.Profile().AdPassBalance(), c.tokensAfter);
        EXPECT_TRUE(counters.spends.empty());
        EXPECT_EQ(rig.reader.opens.size(), 1u);
        // Puts the balances back, so the next round starts from the same numbers.
        rig.SetBalances(50, 3);
    }
}

TEST_F(ToonsAccessManagerTest, ShortCoinsGoToTheSpendGateWithoutARequest)
{
    json access = TitleAccess();
    // The title's subscription flag is what the gate later receives as isAvailableWithPremium.
    access["subscription"] = true;
    Cached(access);
    currencies.amounts[CurrencyType::Coins] = 4;
    auto unlocking = manager.UnlockEpisode(AccessToon, AccessLockedEpisode, AccessType::Coins, std::nullopt, false);
    EXPECT_FALSE(Result(unlocking));
    EXPECT_EQ(client.calls.size(), 1u);
    // With 4 coins against a price of 5, the unlock hands over to the currencies manager, and the
    // amount passed on is the full price, not the missing coin.
    ASSERT_EQ(currencies.gateCalls.size(), 1u);
    const auto& gate = currencies.gateCalls[0];
    EXPECT_EQ(std::make_tuple(gate.currency, gate.amount, gate.isAvailableWithPremium, gate.isNeedAnimatedSpend,
                              gate.itemType),
              std::make_tuple(CurrencyType::Coins, 5, true, false, PurchasedItemType::Unknown));
    EXPECT_FALSE(Blocked());

    // A pass that cannot be used now asks nothing at all.
    auto daily = manager.UnlockEpisode(AccessToon, AccessLockedEpisode, AccessType::DailyPass, std::nullopt, false);
    EXPECT_FALSE(Result(daily));
    EXPECT_EQ(currencies.gateCalls.size(), 1u);
    EXPECT_EQ(client.calls.size(), 1u);
}

TEST_F(ToonsAccessManagerTest, ASignInIsAskedForFirstAndTheUnlockRunsAgainAfterIt)
{
    Cached();
    login.signedIn = false;
    // The sign-in is required per access type. Only coins are listed, so this prompt comes from
    // the type being unlocked together with the signed-out state.
    login.unlockLoginRequired = {AccessType::Coins};
    auto unlocking = manager.UnlockEpisode(AccessToon, AccessLockedEpisode, AccessType::Coins, std::nullopt, true);
    EXPECT_FALSE(Result(unlocking));
    ASSERT_EQ(login.prompts.size(), 1u);
    EXPECT_EQ(client.calls.size(), 1u);
    EXPECT_FALSE(Blocked());

    // Accepting runs the action that was kept with the prompt. The first task had already finished
    // with false, so this is a second unlock and not a continuation of it.
    login.AcceptLogIn(); // the cache is gone with the old account: fetched again, then unlocked
    Settle();
    ASSERT_EQ(client.calls.size(), 2u);
    Answer(1, TitleAccess());
    ASSERT_EQ(client.calls.size(), 3u);
    // Call 1 fetched the record for the new account, and call 2, the only POST expected here, is
    // the unlock itself.
    EXPECT_EQ(client.calls[2].method, Network::HttpMethod::Post);
}

TEST_F(ToonsAccessManagerTest, AnAnswerThatLeavesTheEpisodeLockedStillTakesItsBalancesButPlaysNothing)
{
    Cached();
    auto unlocking = manager.UnlockEpisode(AccessToon, AccessLockedEpisode, AccessType::Coins, std::nullopt, false);
    Settle();
    // The request succeeded, but its record still shows 104 locked. The balances are taken all the
    // same, as 45 shows, while the animation and the reader depend on the episode being open.
    Answer(1, UnlockAnswer(TitleAccess(), 45, 3));
    EXPECT_FALSE(Result(unlocking));
    EXPECT_EQ(rig.Profile().Balance(), 45);
    EXPECT_TRUE(counters.spends.empty());
    EXPECT_TRUE(rig.reader.opens.empty());
    EXPECT_FALSE(Blocked());
}

TEST_F(ToonsAccessManagerTest, ABadUnlockAnswerFailsCleanly)
{
    const std::string empty = "[ToonsAccessManager] User access response is empty after unlock: '104' toon: '7'";
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string logged;
    };
    json noEpisodes = TitleAccess();
    noEpisodes.erase("episodes");
    // Three kinds of answer end in the same log line: a body that cannot be parsed, a refusal with
    // status 422, and a body without a record. A record without episodes gets further and fails
    // only when episode 104 is looked up in it.
    const std::vector<Case> cases = {
        {"malformed", 200, "{\"balances\": ", empty},
        {"short balance", 422, R"({"message":"Not enough coins to unlock this episode."})", empty},
        {"no record", 200, R"({"balances":{"coinsBalance":1,"adPassBalance":1}})", empty},
        {"a record without episodes", 200, UnlockAnswer(noEpisodes, 50, 3).dump(),
         "[ToonsAccessManager] No Episode access data: '104'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cached();
        // Clears the lines of the previous round, since several rounds expect the same text and an
        // old line would otherwise satisfy the check.
        rig.errors.lines.clear();
        auto unlocking = manager.UnlockEpisode(AccessToon, AccessLockedEpisode, AccessType::Coins, std::nullopt, false);
        Settle();
        client.Answer(client.calls.size() - 1, c.status, c.body);
        EXPECT_FALSE(Result(unlocking));
        EXPECT_TRUE(rig.errors.Has(c.logged));
        EXPECT_FALSE(Blocked());
        EXPECT_TRUE(counters.spends.empty());
        EXPECT_TRUE(rig.reader.opens.empty());
    }
}

TEST_F(ToonsAccessManagerTest, AnUnlockWithoutARecordOrAPriceIsLoggedAndReleasesTheBlocker)
{
    auto noRecord = manager.UnlockEpisode(AccessToon, AccessLockedEpisode, AccessType::Coins, std::nullopt, false);
    // Nothing is cached, so each question the unlock asks makes its own request. Failing the first
    // reads as "not open" and lets the unlock go on to the second.
    client.Fail(0, 500); // asked whether it is open
    Settle();
    // This failure faults the availability question, and the unlock has to turn it into false and
    // still release the blocker.
    client.Fail(1, 500); // asked whether it can be unlocked
    EXPECT_FALSE(Result(noRecord));
    EXPECT_FALSE(Blocked());

    json priceless = TitleAccess();
    priceless.erase("episode_price");
    Cached(priceless);
    rig.errors.lines.clear();
    auto noPrice = manager.UnlockEpisode(AccessToon, AccessLockedEpisode, AccessType::Coins, std::nullopt, false);
    EXPECT_FALSE(Result(noPrice));
    // Exactly one line is expected: without a price the unlock stops with an error before it
    // reaches the spend gate.
    ASSERT_EQ(rig.errors.lines.size(), 1u);
    EXPECT_EQ(
        rig.errors.lines[0].rfind("[ToonsAccessManager] something went wrong while unlocking: '104' toon: '7' ", 0),
        0u);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(currencies.gateCalls.empty());
}

TEST_F(ToonsAccessManagerTest, ASilentUnlockTakesTheBalancesAndTellsWhetherTheEpisodeOpened)
{
    auto unlocking = manager.UnlockEpisodeSilently(AccessToon, AccessLockedEpisode, AccessType::Coins);
    // No record was cached and none is fetched first, so the very first request is the unlock. It
    // is sent during the call, before the loop has run.
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_FALSE(Blocked());
    Answer(0, UnlockAnswer(WithEpisodeState(TitleAccess(), AccessLockedEpisode, false, true), 45, 3));
    EXPECT_TRUE(Result(unlocking));
    EXPECT_EQ(rig.Profile().Balance(), 45);
    EXPECT_TRUE(counters.spends.empty());
    EXPECT_TRUE(rig.reader.opens.empty());
    // The record in the answer is stored and announced, just as a fetched one would be.
    EXPECT_EQ(updated.size(), 1u);

    // Episode 104 is open in the cached record by now, yet a second request still goes out,
    // because the silent unlock does not look at the cache first.
    auto failing = manager.UnlockEpisodeSilently(AccessToon, AccessLockedEpisode, AccessType::Coins);
    client.Answer(1, 422, R"({"message":"no"})");
    EXPECT_FALSE(Result(failing));
    EXPECT_TRUE(rig.errors.Has("[ToonsAccessManager] User access response is empty after unlock: '104' toon: '7'"));
}

TEST_F(ToonsAccessManagerTest, UnlockingAllCountsFreeEpisodesAsOpen)
{
    Cached();
    auto unlocking = manager.TryToUnlockAllEpisodes(AccessToon);
    Settle();
    EXPECT_TRUE(Blocked());
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(LastUrl(), "/v1/toons/7/unlock?toon=7");
    // The free episodes come back without the access flag; they are open all the same.
    json bought = WithEpisodeState(TitleAccess(), AccessLockedEpisode, false, true);
    for (json& episode : bought["episodes"])
        if (episode["free"] == true)
            episode["access"] = false;
    Answer(1, UnlockAnswer(bought, 38, 3));
    // The bulk price is 12, so 50 coins become 38; four episodes at 5 each play no part.
    EXPECT_EQ(rig.Profile().Balance(), 38);
    EXPECT_EQ(counters.spends, std::vector<CurrencyType>{CurrencyType::Coins});
    EXPECT_FALSE(Blocked());
    rig.Loop().Advance(ToonsAccessManager::SpendAnimationMs + 10);
    EXPECT_TRUE(Result(unlocking));
    // A whole title was bought, so there is no single episode to open when the animation ends.
    EXPECT_TRUE(rig.reader.opens.empty());
    // Nothing is left to buy.
    EXPECT_FALSE(manager.IsAnyToonEpisodeLockedAndBuyoutAvailable(*updated.back().second));
}

TEST_F(ToonsAccessManagerTest, UnlockingAllThatLeavesAnEpisodeLockedFailsButKeepsTheRecordAndBalance)
{
    Cached();
    auto unlocking = manager.TryToUnlockAllEpisodes(AccessToon);
    Settle();
    Answer(1, UnlockAnswer(TitleAccess(), 40, 3));
    EXPECT_FALSE(Result(unlocking));
    EXPECT_EQ(rig.Profile().Balance(), 40);
    EXPECT_TRUE(counters.spends.empty());
    // The answer left 104 locked and the unlock failed, but its record is newer than the cached
    // one and replaces it. The two updates are the first fetch and this answer.
    EXPECT_EQ(Result(manager.GetToonAccess(AccessToon, false, {})), updated.back().second);
    EXPECT_EQ(updated.size(), 2u);
    EXPECT_FALSE(Blocked());
}

TEST_F(ToonsAccessManagerTest, UnlockingAllIsRefusedWithoutAPriceOrALockedEpisode)
{
    struct Case {
        const char* name;
        json access;
        std::string logged;
    };
    json noPrice = TitleAccess();
    noPrice.erase("bulk_price");
    // Both rows are refused from the cached record alone, each with its own message: a missing
    // bulk price is logged as if the data were null, and a fully open title as not supporting the
    // purchase.
    const std::vector<Case> cases = {
        {"no bulk price", noPrice,
         "[ToonsAccessManager] Try to unlock all episodes with coins, but toon access data is null. Toon: '7'."},
        {"all open", WithEpisodeState(TitleAccess(), AccessLockedEpisode, false, true),
         "[ToonsAccessManager] Try to unlock all episodes with coins, but toon: '7' is not support this"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cached(c.access);
        // Counted after the record has been cached, so an equal count afterwards proves that the
        // refusal sent nothing.
        const std::size_t calls = client.calls.size();
        auto unlocking = manager.TryToUnlockAllEpisodes(AccessToon);
        EXPECT_FALSE(Result(unlocking));
        EXPECT_EQ(client.calls.size(), calls);
        EXPECT_TRUE(rig.errors.Has(c.logged));
        EXPECT_FALSE(Blocked());
    }
    // This title passes both checks, so the request does go out, and the refusal comes from the
    // back end with status 422.
    Cached();
    auto failing = manager.TryToUnlockAllEpisodes(AccessToon);
    Settle();
    client.Answer(client.calls.size() - 1, 422, R"({"message":"Not enough coins to unlock every episode."})");
    EXPECT_FALSE(Result(failing));
    EXPECT_TRUE(rig.errors.Has("[ToonsAccessManager] User access response is empty after unlock: toon: '7'"));
    EXPECT_FALSE(Blocked());
}

TEST_F(ToonsAccessManagerTest, AManagerThatGoesWithWorkInFlightIsNeverResumedInto)
{
    // A separate manager held by pointer, because the fixture's own one lives until the test ends
    // and could not be destroyed halfway through.
    auto going = std::make_unique<ToonsAccessManager>(
        ToonsAccessManager::Dependencies{counters, client, rig.Profile(), login, rig.blocker, rig.time, rig.reader,
                                         currencies, rig.screens, subscriptions});
    going->Initialize();
    auto fetching = going->GetToonAccess(AccessToon, false, {});
    auto unlocking = going->UnlockEpisode(AccessToon, AccessLockedEpisode, AccessType::Coins, std::nullopt, false);
    auto silent = going->UnlockEpisodeSilently(AccessToon, AccessLockedEpisode, AccessType::Coins);
    Settle();
    // The blocker knows its holder by address, so this asks about the second manager and not the
    // fixture's.
    EXPECT_TRUE(rig.blocker.IsBlockedBy(going.get()));
    // The order matters: Dispose must free the blocker on its own, and that has to be checked
    // before reset, while the address is still valid.
    going->Dispose();
    EXPECT_FALSE(rig.blocker.IsBlockedBy(going.get()));
    going.reset();
    Settle();
    // Answers every request only after the manager is gone. A continuation that still touched the
    // destroyed object would run here, and the tasks have to end as cancelled, neither faulted nor
    // left waiting.
    for (std::size_t call = 0; call < client.calls.size(); ++call)
        client.Answer(call, 200, TitleAccess().dump());
    Settle();
    EXPECT_TRUE(fetching.IsCanceled());
    EXPECT_TRUE(unlocking.IsCanceled());
    EXPECT_TRUE(silent.IsCanceled());
}

} // namespace
} // namespace Orvane::Commerce
