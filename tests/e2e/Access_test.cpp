/*
 * Checks episode access, coin unlocks and reading progress by sending the app's own requests to a
 * running back end and comparing the parsed answers with the server's raw JSON. The fixture signs
 * in and picks a locked episode that the account can afford, and the tests share that choice
 * through `toonId`, `episodeId` and `price`. Expected values come from the server at run time, so
 * the tests do not depend on particular catalogue entries. Those that spend coins read the balance
 * first.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/backend/records/AccessType.h"
#include "src/backend/requests/catalogue/GetProgressRequestV2.h"
#include "src/backend/requests/catalogue/GetUserAccessRequest.h"
#include "src/backend/requests/catalogue/UnlockAnEpisodeRequest.h"
#include "src/backend/requests/catalogue/UpdateProgressRequestV2.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

class AccessTest : public E2eTest {
protected:
    void SetUp() override
    {
        // Must come first: the catalogue queries below need the token, and the price check needs
        // the profile's balance.
        StartSignedIn();
        // A title with a locked episode the starting coins can pay for, chosen from the server's own data.
        const json titles = backEnd.GetJson("/api/v2/toons/toons?filter[type]=comic,novel,show,audio&per_page=100",
                                            *run->Auth().Token())["data"];
        for (const json& title : titles) {
            const int id = title.at("id").get<int>();
            const json access =
                backEnd.GetJson("/api/v1/toons/" + std::to_string(id) + "/access", *run->Auth().Token());
            // The null check has to precede the conversion, since reading a JSON null as an int
            // throws. With a balance of 100, a price of 100 is accepted and 101 is skipped.
            if (access.at("episode_price").is_null() || access["episode_price"].get<int>() > run->Profile().Balance())
                continue;
            for (const json& episode : access.at("episodes"))
                if (!episode.at("free").get<bool>() && !episode.at("access").get<bool>()) {
                    // The first match ends the setup. All three fields are set together, so they
                    // always describe the same episode.
                    toonId = id;
                    episodeId = episode.at("episode_id").get<int>();
                    price = access["episode_price"].get<int>();
                    return;
                }
        }
        // A fatal failure in SetUp keeps the test body from running with the ids still at 0.
        FAIL() << "no locked episode in the catalogue";
    }

    template <class T>
    std::shared_ptr<T> Await(Platform::Task<std::shared_ptr<T>> task)
    {
        // These checks do not stop the test; a failed or unfinished task yields null instead.
        // Callers therefore assert on the returned pointer before using it.
        EXPECT_TRUE(run->WaitFor(task));
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.GetResult() : nullptr;
    }

    const Protocol::EpisodeAccessData* Episode(const Protocol::ToonAccessData& access) const
    {
        if (!access.episodes)
            return nullptr;
        // The result points into the given access data and is valid only as long as that data is.
        // Null means that there is no episode list or that the episode is not in it.
        for (const auto& episode : *access.episodes)
            if (episode.episodeId == episodeId)
                return &episode;
        return nullptr;
    }

    int toonId = 0;
    int episodeId = 0;
    int price = 0;
};

TEST_F(AccessTest, AccessDataCarriesTheServersPricesAndEpisodeStates)
{
    Protocol::GetUserAccessRequest request(toonId);
    const auto access = Await(request.SendAsync(run->Client()));
    ASSERT_TRUE(access);
    // The path comes from the same request object, so the raw read and the parsed one ask for the
    // same resource.
    const json server = backEnd.GetJson("/api" + request.GetUrl(), *run->Auth().Token());

    EXPECT_EQ(access->episodePrice, server.at("episode_price").get<int>());
    EXPECT_EQ(access->isSubscription, server.at("subscription").get<bool>());
    EXPECT_EQ(access->isDailyPass, server.at("daily_pass").get<bool>());
    EXPECT_EQ(access->isAdPass, server.at("ad_pass").get<bool>());
    EXPECT_EQ(access->adPassPrice, server.at("ad_pass_price").get<int>());
    EXPECT_EQ(access->dailyPassCooldown, server.at("daily_pass_cooldown").get<int>());
    ASSERT_TRUE(access->episodes.has_value());
    // Equal sizes are required before the loop, because it indexes both lists with the same `i`.
    ASSERT_EQ(access->episodes->size(), server.at("episodes").size());
    for (std::size_t i = 0; i < access->episodes->size(); ++i) {
        const auto& episode = (*access->episodes)[i];
        EXPECT_EQ(episode.episodeId, server["episodes"][i].at("episode_id").get<int>());
        EXPECT_EQ(episode.isFree, server["episodes"][i].at("free").get<bool>());
        EXPECT_EQ(episode.hasAccess, server["episodes"][i].at("access").get<bool>());
    }
    const auto* locked = Episode(*access);
    ASSERT_NE(locked, nullptr);
    // Confirms that the fixture's choice is still locked when seen through the app's parsed data.
    EXPECT_FALSE(locked->hasAccess);
}

TEST_F(AccessTest, CoinUnlockLowersTheServerBalanceAndTheProfileFollowsTheAnswerOnce)
{
    const int before = run->Profile().Balance();
    int balanceEvents = 0;
    // The subscription object is held for the whole test so that the handler stays attached.
    Platform::Subscription watch = run->Profile().OnBalanceUpdated().Subscribe([&] { ++balanceEvents; });

    Protocol::UnlockAnEpisodeRequest unlock(toonId, episodeId, Protocol::AccessType::Coins);
    const auto answer = Await(unlock.SendAsync(run->Client()));
    ASSERT_TRUE(answer && answer->balances && answer->toonAccessData);
    // The test hands the answer's balances to the profile itself. Together with the count of one
    // below, this means that sending the request must not raise a balance event of its own.
    run->Profile().UpdateBalance(answer->balances.get());

    const json account = ServerAccount();
    // Server and profile are checked against the same figure: 100 coins and a price of 30 must
    // leave 70 on both sides.
    EXPECT_EQ(account.at("balances").at("coins").get<int>(), before - price);
    EXPECT_EQ(run->Profile().Balance(), before - price);
    EXPECT_EQ(run->Profile().AdPassBalance(), account.at("balances").at("ad_pass_tokens").get<int>());
    EXPECT_EQ(balanceEvents, 1);
    const auto* opened = Episode(*answer->toonAccessData);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->hasAccess);

    // Unlocking it again spends nothing.
    const auto again = Await(unlock.SendAsync(run->Client()));
    ASSERT_TRUE(again && again->balances);
    run->Profile().UpdateBalance(again->balances.get());
    EXPECT_EQ(ServerAccount().at("balances").at("coins").get<int>(), before - price);
    EXPECT_EQ(run->Profile().Balance(), before - price);

    Protocol::GetUserAccessRequest access(toonId);
    // A separate request shows that the unlock is kept by the server and was not just reported in
    // the unlock's own answer.
    const auto reread = Await(access.SendAsync(run->Client()));
    ASSERT_TRUE(reread);
    ASSERT_NE(Episode(*reread), nullptr);
    EXPECT_TRUE(Episode(*reread)->hasAccess);
}

TEST_F(AccessTest, ProgressWrittenIsReadBack)
{
    Protocol::UnlockAnEpisodeRequest unlock(toonId, episodeId, Protocol::AccessType::Coins);
    // The episode starts out locked, so it is opened before progress is written to it.
    ASSERT_TRUE(Await(unlock.SendAsync(run->Client())));

    Protocol::UpdateProgressRequestV2 update(toonId, episodeId);
    update.currentPosition = 3;
    auto writing = update.SendAsync(run->Client());
    ASSERT_TRUE(run->WaitFor(writing));
    ASSERT_TRUE(writing.IsCompletedSuccessfully());

    Protocol::GetProgressRequestV2 read(toonId);
    // Asks for the per-episode entries, which the search for the written position needs.
    read.includeEpisodeProgress = true;
    const auto progress = Await(read.SendAsync(run->Client()));
    ASSERT_TRUE(progress && progress->episodeProgress);
    const json server = backEnd.GetJson("/api" + read.GetUrl(), *run->Auth().Token());
    EXPECT_EQ(progress->episodesTotal, server.at("episodes_total").get<int>());
    EXPECT_GT(progress->episodesTotal, 0);
    EXPECT_EQ(progress->finishedEpisodeCount, server.at("finished_episode_count").get<int>());
    const Protocol::EpisodeProgressData* written = nullptr;
    for (const auto& episode : *progress->episodeProgress)
        if (episode.episodeId == episodeId)
            written = &episode;
    // The episode must be found before its fields are read; the pointer is still null if no entry
    // had its id.
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->currentPosition, 3);
    // The number and the time were not sent by this test, so values above 0 show that the server
    // supplied them and the parser read them.
    EXPECT_GT(written->episodeNumber, 0);
    EXPECT_GT(written->updatedAt.Ticks(), 0);
}

} // namespace
} // namespace Orvane::E2e
