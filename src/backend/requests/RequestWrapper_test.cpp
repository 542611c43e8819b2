/*
 * Drives RequestWrapper and RequestWrappersGroup against a fake client that keeps a list of calls,
 * which the tests answer or fail by index, in an order of their choosing. Constructing a wrapper
 * already sends its request, so call 0 exists before a test does anything else. Invoking
 * `client.reload` or `languages.languageChanged` plays the outside events that may cause a
 * re-send. What a watched wrapper reports ends up in `_outcomes`.
 */
#include "src/backend/requests/RequestWrapper.h"

#include "platform/runtime/Loop.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/backend/requests/ClientRequest.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/backend/requests/RequestWrappersGroup.h"

#include <gtest/gtest.h>

namespace Orvane::Testing {
namespace {

using namespace Protocol;

struct CountRecord {
    int count = 0;
    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&CountRecord::count, "count")); }
};

class CountRequest : public ClientRequest<CountRecord> {
public:
    // The id becomes part of the URL, so a test can tell from `calls[i].url` whose request was
    // sent.
    explicit CountRequest(int id) { _endpoint = "/v1/counts/" + std::to_string(id); }
    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
};

class RequestWrapperTest : public ::testing::Test {
protected:
    // -1 stands for null.
    std::vector<int> Outcomes() const { return _outcomes; }
    // Subscribes after the constructor has sent, so nothing is recorded for that first send until
    // something is reported later.
    void Watch(RequestWrapper<CountRecord>& wrapper)
    {
        _subscriptions.push_back(wrapper.OnResponseOrNull().Subscribe(
            [this](std::shared_ptr<CountRecord> r) { _outcomes.push_back(r ? r->count : -1); }));
    }

    Platform::Loop loop;
    FakeGameClient client;
    FakeLocalizationManager languages;
    std::vector<int> _outcomes;
    // Held by the fixture, so the subscriptions outlast a wrapper that is local to the test body.
    std::vector<Platform::Subscription> _subscriptions;
};

TEST_F(RequestWrapperTest, ReportsOnlyTheNewestSend)
{
    RequestWrapper<CountRecord> wrapper(std::make_shared<CountRequest>(1), client, &languages);
    Watch(wrapper);
    wrapper.Refresh();
    wrapper.Refresh();
    ASSERT_EQ(client.calls.size(), 3u);
    client.Answer(2, 200, "{\"count\":3}");
    // Calls 1 and 0 were superseded by call 2, so their late counts 2 and 1 are not reported.
    client.Answer(1, 200, "{\"count\":2}");
    client.Answer(0, 200, "{\"count\":1}");
    EXPECT_EQ(Outcomes(), (std::vector<int>{-1, -1, 3}));
}

TEST_F(RequestWrapperTest, RetryResendsOnlyWhatDidNotSucceed)
{
    RequestWrapper<CountRecord> wrapper(std::make_shared<CountRequest>(1), client);
    Watch(wrapper);
    client.reload.Invoke(); // under way: superseded
    ASSERT_EQ(client.calls.size(), 2u);
    // Call 0 was replaced by the reload, so its count 1 does not appear in the outcomes.
    client.Answer(0, 200, "{\"count\":1}");
    client.Fail(1, 500);
    client.reload.Invoke();
    ASSERT_EQ(client.calls.size(), 3u);
    client.Answer(2, 200, "{\"count\":5}");
    // Call 2 succeeded, so this reload has nothing to retry and the number of calls stays at 3.
    client.reload.Invoke();
    EXPECT_EQ(client.calls.size(), 3u);
    EXPECT_EQ(Outcomes(), (std::vector<int>{-1, 5}));
}

TEST_F(RequestWrapperTest, LanguageChangeResendsOnlyWithALocalizationManager)
{
    RequestWrapper<CountRecord> withLanguages(std::make_shared<CountRequest>(1), client, &languages);
    RequestWrapper<CountRecord> without(std::make_shared<CountRequest>(2), client);
    languages.languageChanged.Invoke("de");
    // Calls 0 and 1 come from the two constructors; call 2 is the single re-send, for the wrapper
    // that was given `&languages`.
    ASSERT_EQ(client.calls.size(), 3u);
    EXPECT_EQ(client.calls[2].url, "/v1/counts/1");
}

TEST_F(RequestWrapperTest, DisposedHolderReportsNothing)
{
    auto wrapper = std::make_unique<RequestWrapper<CountRecord>>(std::make_shared<CountRequest>(1), client, &languages);
    Watch(*wrapper);
    wrapper->Dispose();
    client.Answer(0, 200, "{\"count\":1}");
    client.reload.Invoke();
    languages.languageChanged.Invoke("de");
    EXPECT_EQ(client.calls.size(), 1u);
    EXPECT_TRUE(Outcomes().empty());
    // Destroying a wrapper that is already disposed must work as well.
    wrapper.reset();
}

TEST_F(RequestWrapperTest, GroupDropsAHolderAfterItsFirstSuccessAndKeepsFailedOnes)
{
    RequestWrappersGroup<CountRecord> group(client);
    std::vector<std::pair<int, int>> received;
    auto s = group.OnResponseReceived().Subscribe(
        [&](int id, std::shared_ptr<CountRecord> r) { received.emplace_back(id, r->count); });
    group.SendRequest(10, std::make_shared<CountRequest>(10));
    group.SendRequest(20, std::make_shared<CountRequest>(20));
    group.SendRequest(20, std::make_shared<CountRequest>(21)); // replaces the first holder of 20
    ASSERT_EQ(client.calls.size(), 3u);
    client.Fail(0, -1);
    // Belongs to the first holder of 20, which the second SendRequest disposed, so count 1 is not
    // received.
    client.Answer(1, 200, "{\"count\":1}");
    client.Answer(2, 200, "{\"count\":21}");
    EXPECT_EQ(received, (std::vector<std::pair<int, int>>{{20, 21}}));
    EXPECT_TRUE(group.Contains(10));
    EXPECT_FALSE(group.Contains(20));

    client.reload.Invoke();
    ASSERT_EQ(client.calls.size(), 4u);
    EXPECT_EQ(client.calls[3].url, "/v1/counts/10");
    client.Answer(3, 200, "{\"count\":10}");
    // Id 10 succeeded on its retry and was dropped, so no holder is left to re-send.
    client.reload.Invoke();
    EXPECT_EQ(client.calls.size(), 4u);
    EXPECT_EQ(received, (std::vector<std::pair<int, int>>{{20, 21}, {10, 10}}));
    EXPECT_EQ(group.Count(), 0u);
}

} // namespace
} // namespace Orvane::Testing
