/*
 * Drives the like and favourite managers through a fake client that records each request, so a
 * test answers or fails it by its index in client.calls. GetValue queues an unknown title,
 * LateTick sends the queued titles as one list request, and SetValue sends a choice without
 * waiting for LateTick. After an answer the loop has to run a few frames before the result can be
 * checked. The counters of the fixture show how often the manager reported shown values, known
 * values and popups.
 */
#include "src/series/likes/FavoritesManager.h"
#include "src/series/likes/LikesManager.h"

#include "platform/runtime/Loop.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Series {
namespace {

using Network::HttpMethod;

// The event is a public member, so a test raises an account change by invoking it directly.
class LikesAccount final : public Login::IUserProfile {
public:
    Platform::Event<>& OnUserChanged() override { return changed; }
    Platform::Event<> changed;
};

// A one-page list of marks of the given titles.
std::string LikesMarksPage(const std::vector<int>& toonIds, int perPage)
{
    // Ids {3, 7} become two objects, for 3 and for 7, with one comma between them: the comma is
    // put in only once data holds something.
    std::string data;
    for (int id : toonIds)
        data += (data.empty() ? "" : ",") + std::string(R"({"created_at":1,"toon_id":)") + std::to_string(id) + "}";
    // Three ids give from 1, to 3 and total 3; an empty list gives null for from and to, and total
    // 0.
    const int count = static_cast<int>(toonIds.size());
    return R"({"data":[)" + data + R"(],"meta":{"current_page":1,"last_page":1,"from":)" + (count ? "1" : "null") +
           R"(,"to":)" + (count ? std::to_string(count) : "null") + R"(,"per_page":)" + std::to_string(perPage) +
           R"(,"total":)" + std::to_string(count) + "}}";
}

// Holds one initialized manager per test. TearDown disposes it while the client, the account and
// the loop are still alive.
class LikesManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        likes.Initialize();
        valuesChanged = likes.OnValuesChanged().Subscribe([this] { ++values; });
        knownChanged = likes.OnKnownValuesChanged().Subscribe([this] { ++known; });
        // The number the event carries is ignored; only how often it is raised matters.
        popupShown = popups.Subscribe([this](int) { ++popupCount; });
    }
    void TearDown() override { likes.Dispose(); }

    // Lets the answered calls' awaiters run.
    void Settle() { loop.RunFrames(2); }

    // Gives text such as "POST /v1/toons/5/like". at() throws for a call that was not made, so a
    // wrong index fails the test instead of reading past the end.
    std::string Call(std::size_t index) const
    {
        const auto& call = client.calls.at(index);
        return std::string(Network::HttpMethodName(call.method)) + " " + call.url;
    }

    Platform::Loop loop;
    ::Orvane::Testing::FakeGameClient client;
    LikesAccount account;
    Platform::Event<int> popups;
    // Built from the client, the account and the popup event, so it must be declared after them;
    // members are destroyed in reverse order, which ends the manager first.
    LikesManager likes{client, account, popups};
    int values = 0;
    int known = 0;
    int popupCount = 0;
    // Declared after the manager and the popup event, so the subscriptions are released before the
    // events they hang on.
    Platform::Subscription valuesChanged;
    Platform::Subscription knownChanged;
    Platform::Subscription popupShown;
};

TEST_F(LikesManagerTest, TitlesAskedForInOneFrameCostOneListRequestAndAreNotAskedForAgainWhileInFlight)
{
    // Asked for from 10 down to 1, while the expected address lists 1 to 10: the batch is sorted,
    // and per_page equals the number of titles in it.
    for (int id = 10; id >= 1; --id)
        EXPECT_FALSE(likes.GetValue(id).has_value());
    likes.LateTick();
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(Call(0), "GET /v1/toons/likes?filter[toon_id]=1,2,3,4,5,6,7,8,9,10"
                       "&filter[toon_type]=comic,novel,show,audio&page=1&per_page=10");
    EXPECT_FALSE(likes.GetValue(3).has_value());
    likes.LateTick();
    EXPECT_EQ(client.calls.size(), 1u) << "a title in flight is not asked for twice";

    // Only 3 and 7 come back, so the other eight titles must turn from unknown to false.
    client.Answer(0, 200, LikesMarksPage({3, 7}, 10));
    Settle();
    EXPECT_EQ(likes.GetValue(3), true);
    EXPECT_EQ(likes.GetValue(7), true);
    EXPECT_EQ(likes.GetValue(4), false) << "asked about and absent from the answer";
    // Ten flags arrive in one page, yet the change is announced once.
    EXPECT_EQ(values, 1);
    EXPECT_EQ(known, 0) << "nothing known flipped";
    likes.LateTick();
    EXPECT_EQ(client.calls.size(), 1u);
}

// A list answer that predates a choice shows it for a moment; the choice's success asks again.
TEST_F(LikesManagerTest, AListAnswerFlipsAKnownFlagAndASucceededChoiceReloadsTheListsAskingAboutIt)
{
    // Leaves two calls running: the list for title 5 as call 0, and the like, sent without a
    // further LateTick, as call 1.
    EXPECT_FALSE(likes.GetValue(5).has_value());
    likes.LateTick();
    likes.SetValue(5, true);
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(Call(1), "POST /v1/toons/5/like");
    EXPECT_EQ(likes.GetValue(5), true) << "shown at once";
    EXPECT_EQ(values, 1);

    // The empty page says that 5 is not liked, so the flag shown as true turns false. That is the
    // second change of values and the first of a known flag.
    client.Answer(0, 200, LikesMarksPage({}, 1));
    Settle();
    EXPECT_EQ(likes.GetValue(5), false);
    EXPECT_EQ(known, 1) << "a known flag flipped";
    EXPECT_EQ(values, 2);

    client.Answer(1, 200, "");
    Settle();
    ASSERT_EQ(client.calls.size(), 2u) << "the list that asked has ended";

    // Now with the list still running when the choice succeeds.
    EXPECT_FALSE(likes.GetValue(6).has_value());
    // Call 2 is the list for title 6 and call 3 the like. The like is answered first, so its
    // success finds the list still running and call 4 repeats the list.
    likes.LateTick();
    likes.SetValue(6, true);
    client.Answer(3, 200, "{}");
    Settle();
    ASSERT_EQ(client.calls.size(), 5u);
    EXPECT_EQ(Call(4), Call(2)) << "the list is loaded again from its first page";
    // This page lacks title 6; if it were still read, the flag would turn off although the like
    // has succeeded.
    client.Answer(2, 200, LikesMarksPage({}, 1));
    Settle();
    EXPECT_EQ(likes.GetValue(6), true) << "the stale page was dropped";
    client.Answer(4, 200, LikesMarksPage({6}, 1));
    Settle();
    EXPECT_EQ(likes.GetValue(6), true);
}

// Each title's choices reach the back end one after the other, the newest last: a choice made
// while the one before is on its way waits for it, and one overtaken while waiting is never sent.
TEST_F(LikesManagerTest, ChoicesForATitleAreSentOneAfterTheOtherAndTheNewestWins)
{
    // One order of choices and the methods it must put on the wire.
    struct Case {
        const char* name;
        // Answer the first call before the third choice is made.
        bool answerBetween;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"like, unlike, like while the first is on its way", false, {"POST", "POST"}},
        {"the unlike sent, then like", true, {"POST", "DELETE", "POST"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Indexes start from 0 again, but the manager is shared: title 8 ends the first case
        // liked, and the second still expects its first like to be sent.
        client.calls.clear();
        likes.SetValue(8, true);
        likes.SetValue(8, false);
        ASSERT_EQ(client.calls.size(), 1u) << "the unlike waits for the like to end";
        if (c.answerBetween) {
            client.Answer(0, 200, "");
            Settle();
            ASSERT_EQ(client.calls.size(), 2u);
        }
        likes.SetValue(8, true);
        EXPECT_EQ(likes.GetValue(8), true);
        // 1 in the first case and 2 in the second, so before - 1 is the index of the call still
        // running.
        const std::size_t before = client.calls.size();
        Settle();
        EXPECT_EQ(client.calls.size(), before) << "nothing overtakes the call on its way";
        client.Answer(before - 1, 200, "");
        Settle();
        // In the first case the waiting unlike was replaced by the last like, so two POSTs remain;
        // in the second the unlike was already sent and all three choices appear.
        ASSERT_EQ(client.calls.size(), c.sent.size());
        client.Answer(client.calls.size() - 1, 200, "");
        Settle();
        std::vector<std::string> methods;
        methods.reserve(client.calls.size());
        for (const auto& call : client.calls)
            methods.emplace_back(Network::HttpMethodName(call.method));
        EXPECT_EQ(methods, c.sent);
        EXPECT_EQ(likes.GetValue(8), true);
    }
}

TEST_F(LikesManagerTest, AFailedChoiceStaysAndGoesAgainAtEachRetryUntilItSucceedsOrANewerOneComes)
{
    likes.SetValue(4, true);
    client.Fail(0, 500);
    Settle();
    EXPECT_EQ(likes.GetValue(4), true) << "never rolled back";
    EXPECT_EQ(popupCount, 0) << "the client has shown its popup for a failed status";
    ASSERT_EQ(client.calls.size(), 1u);
    // The client's reload event is what makes failed choices go again.
    client.reload.Invoke();
    Settle();
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(Call(1), "POST /v1/toons/4/like");
    client.Answer(1, 200, "");
    Settle();
    // Raised once more after the success, to show that the choice is no longer kept for a retry.
    client.reload.Invoke();
    Settle();
    EXPECT_EQ(client.calls.size(), 2u) << "a choice that went through is not sent again";

    likes.SetValue(9, true);
    client.Fail(2, -1);
    Settle();
    likes.SetValue(9, false);
    ASSERT_EQ(client.calls.size(), 4u) << "the failed call has ended: the newer choice goes at once";
    EXPECT_EQ(Call(3), "DELETE /v1/toons/9/like");
    client.Answer(3, 200, "");
    Settle();
    // Had the failed like of title 9 been kept, this would send it after the newer unlike and turn
    // the mark on again at the back end.
    client.reload.Invoke();
    Settle();
    EXPECT_EQ(client.calls.size(), 4u) << "the overtaken choice is not retried";
    EXPECT_EQ(likes.GetValue(9), false);
}

TEST_F(LikesManagerTest, AnAccountChangeDropsTheFlagsAndTheRunningRequests)
{
    EXPECT_FALSE(likes.GetValue(1).has_value());
    likes.LateTick();
    // Now call 0 is the list for title 1 and call 1 the like of title 2, both running when the
    // account changes.
    likes.SetValue(2, true);
    account.changed.Invoke();
    EXPECT_FALSE(likes.GetValue(2).has_value());
    // Title 2 had a known flag that is now gone. The values changed twice: once by the choice and
    // once by the account change.
    EXPECT_EQ(known, 1);
    EXPECT_EQ(values, 2);

    // Both old calls end only after the change, so neither the page nor the failure may touch the
    // new account's state.
    client.Answer(0, 200, LikesMarksPage({1}, 1));
    client.Fail(1, 500);
    Settle();
    EXPECT_FALSE(likes.GetValue(1).has_value()) << "the old account's answer is not read";
    client.reload.Invoke();
    Settle();
    // The batch holds 1 and 2 because the two GetValue checks after the account change queued
    // them.
    likes.LateTick();
    ASSERT_EQ(client.calls.size(), 3u) << "no retry of the old account's choice, one batch for the new one";
    EXPECT_EQ(Call(2), "GET /v1/toons/likes?filter[toon_id]=1,2&filter[toon_type]=comic,novel,show,audio"
                       "&page=1&per_page=2");
}

// An answer the client could not read shows no popup of the client's; the retry would never come.
TEST_F(LikesManagerTest, AnUnreadableListAsksForTheRetryPopupAndTheRetryLoadsIt)
{
    EXPECT_FALSE(likes.GetValue(1).has_value());
    likes.LateTick();
    // The status is a success but the body is no list, so the manager itself has to raise the
    // popup event.
    client.Answer(0, 200, "<html>not a list</html>");
    Settle();
    EXPECT_EQ(popupCount, 1);
    EXPECT_FALSE(likes.GetValue(1).has_value());
    likes.LateTick();
    ASSERT_EQ(client.calls.size(), 1u) << "still in flight until the retry";
    client.reload.Invoke();
    Settle();
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(Call(1), Call(0));
    client.Answer(1, 200, LikesMarksPage({1}, 1));
    Settle();
    EXPECT_EQ(likes.GetValue(1), true);
}

// Goes through one list request, one like and one unlike to check the addresses and methods the
// favourites use.
TEST(FavoritesManagerTest, UsesTheFavouriteEndpoints)
{
    Platform::Loop loop;
    ::Orvane::Testing::FakeGameClient client;
    LikesAccount account;
    Platform::Event<int> popups;
    FavoritesManager favorites(client, account, popups);
    favorites.Initialize();
    EXPECT_FALSE(favorites.GetValue(2).has_value());
    favorites.LateTick();
    favorites.SetValue(3, true);
    // Index 1 is the POST; the list at index 0 stays unanswered. The frames after it let the POST
    // end, otherwise the removal would wait and no third call would be there.
    client.Answer(1, 200, "");
    loop.RunFrames(2);
    favorites.SetValue(3, false);
    ASSERT_EQ(client.calls.size(), 3u);
    EXPECT_EQ(client.calls[0].url,
              "/v1/toons/favorites?filter[toon_id]=2&filter[toon_type]=comic,novel,show,audio&page=1&per_page=1");
    EXPECT_EQ(client.calls[1].method, HttpMethod::Post);
    EXPECT_EQ(client.calls[1].url, "/v1/toons/3/favorite");
    EXPECT_EQ(client.calls[2].method, HttpMethod::Delete);
    EXPECT_EQ(client.calls[2].url, "/v1/toons/3/favorite");
    favorites.Dispose();
}

} // namespace
} // namespace Orvane::Series
