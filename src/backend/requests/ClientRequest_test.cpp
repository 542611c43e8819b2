/*
 * Pins down how a request object turns into an HTTP call and how the answer turns into a record or
 * a failure. Small request classes supply an endpoint, a method and parameters or a body; the
 * first tests check the address and headers without sending anything. The send tests share a
 * fixture whose fake client records each call and leaves it pending, so a test sends, inspects the
 * recorded call, then answers it by index. Where the answer is parsed on a worker, the test must
 * also run the loop until the task completes.
 */
#include "src/backend/requests/ClientRequest.h"

#include "platform/device/LogCapture_testsupport.h"
#include "platform/runtime/Loop.h"
#include "src/backend/requests/EnumFlagsToUrlString.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"

#include <gtest/gtest.h>

#include <array>

namespace Orvane::Testing {
namespace {

using namespace Protocol;

struct ToonsRecord {
    int total = 0;
    std::string title;
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&ToonsRecord::total, "total"), Json::Field(&ToonsRecord::title, "title"));
    }
};

// Shaped like the search endpoint: free text, a list, numbers.
class SearchLikeRequest : public ClientRequest<ToonsRecord> {
public:
    explicit SearchLikeRequest(std::optional<std::string> query) : searchQuery(std::move(query))
    {
        _endpoint = "/v2/toons/search";
    }
    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override
    {
        // Mutable because this override is const. The count lets a test prove that each send reads
        // the parameters exactly once.
        ++parameterReads;
        // The order here is the order in the address. A pair without a value is left out, so
        // "per_page" never appears.
        return {{"searchQuery", searchQuery},
                {"include", ToUrlString(include)},
                {"filter[type]", type},
                {"page", page ? std::optional<std::string>(std::to_string(*page)) : std::nullopt},
                {"per_page", std::nullopt}};
    }
    std::optional<std::string> searchQuery;
    std::vector<std::string> include;
    std::optional<std::string> type;
    std::optional<int> page;
    mutable int parameterReads = 0;
};

class PostLikeRequest : public ClientRequest<ToonsRecord> {
public:
    PostLikeRequest()
    {
        _endpoint = "/v1/progress";
        _body = "{\"a\":1}";
        _contentType = "application/json";
    }
    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
};

TEST(ClientRequest, BuildsTheAddressFromItsPairs)
{
    struct Case {
        std::optional<std::string> query;
        std::vector<std::string> include;
        std::optional<std::string> type;
        std::optional<int> page;
        std::string url;
    };
    // Escaping applies to values: "R&D #1" becomes R%26D%20%231 and ü becomes its two UTF-8 bytes,
    // while a comma stays as it is and the brackets in the name "filter[type]" are kept. An empty
    // string counts as no value, and when no pair is left the question mark goes too.
    const std::vector<Case> cases = {
        {"R&D #1", {}, {}, {}, "/v2/toons/search?searchQuery=R%26D%20%231"},
        {"cat", {"media", "tags"}, {}, 2, "/v2/toons/search?searchQuery=cat&include=media,tags&page=2"},
        {std::nullopt, {}, {}, {}, "/v2/toons/search"},
        {"", {}, {}, {}, "/v2/toons/search"},
        {"", {}, {}, 3, "/v2/toons/search?page=3"},
        {{}, {}, "comic", {}, "/v2/toons/search?filter[type]=comic"},
        {"ü-_.~,/?", {}, {}, {}, "/v2/toons/search?searchQuery=%C3%BC-_.~,%2F%3F"},
    };
    for (const Case& c : cases) {
        SearchLikeRequest request(c.query);
        request.include = c.include;
        request.type = c.type;
        request.page = c.page;
        EXPECT_EQ(request.GetUrl(), c.url);
    }
}

TEST(ClientRequest, RendersFlagSetsInTableOrder)
{
    // Deliberately not in bit order, and the group 2|8 overlaps the single bit 2, so both the
    // ordering and the overlap show in the results.
    static constexpr std::array<FlagWireName, 4> table = {{{4, "media"}, {1, "genres"}, {2 | 8, "both"}, {2, "tags"}}};
    struct Case {
        std::int32_t value;
        std::string text;
    };
    // For 2|8 both the group and "tags" are written, since a matching entry does not use up its
    // bits. For 8|64 nothing is: 8 is only half of the group and 64 has no entry. Unknown bits are
    // dropped silently, as 1|64 shows.
    for (const Case& c : std::vector<Case>{
             {0, ""}, {1 | 4, "media,genres"}, {2, "tags"}, {2 | 8, "both,tags"}, {8 | 64, ""}, {1 | 64, "genres"}})
        EXPECT_EQ(EnumFlagsToUrlString::ToUrlString(c.value, table), c.text) << c.value;
}

TEST(ClientRequest, HeadersInFixedOrderSkippingUnsetOnes)
{
    SearchLikeRequest get("x");
    // With neither a content type nor a locale set, Accept is the only header left.
    EXPECT_EQ(get.GetHeaders(), (RequestHeaders{{"Accept", "application/json"}}));
    get.SetLocale("de");
    EXPECT_EQ(get.GetHeaders(), (RequestHeaders{{"Accept", "application/json"}, {"X-Locale", "de"}}));
    PostLikeRequest post;
    post.SetLocale("fr");
    EXPECT_EQ(
        post.GetHeaders(),
        (RequestHeaders{{"Accept", "application/json"}, {"Content-Type", "application/json"}, {"X-Locale", "fr"}}));
}

class ClientRequestSend : public ::testing::Test {
protected:
    // Declared before the client, so it is destroyed after it and still exists while the client's
    // destructor cancels its lifetime token.
    Platform::Loop loop;
    FakeGameClient client;
};

TEST_F(ClientRequestSend, RecomputesAtEverySendAndParsesTheRecord)
{
    SearchLikeRequest request("one");
    auto first = request.SendAsync(client);
    // Changed while the first call is still pending: the first address must stay as it was sent,
    // and only the second may show the new value.
    request.searchQuery = "two";
    auto second = request.SendAsync(client);
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(client.calls[0].url, "/v2/toons/search?searchQuery=one");
    EXPECT_EQ(client.calls[1].url, "/v2/toons/search?searchQuery=two");
    EXPECT_EQ(request.parameterReads, 2);
    // The key "unknown" has no field in the record and must not make parsing fail.
    client.Answer(0, 200, "{\"total\":7,\"title\":\"A\",\"unknown\":1}");
    // An empty body with a 2xx status still yields a record, filled with defaults, rather than
    // null.
    client.Answer(1, 204, "");
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(first.GetResult()->total, 7);
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    ASSERT_NE(second.GetResult(), nullptr);
    EXPECT_EQ(second.GetResult()->total, 0);
}

TEST_F(ClientRequestSend, PassesBodyOverrideAndFailsOnStatusesOutsideTwoHundreds)
{
    PostLikeRequest request;
    // An empty override is still an override: it has to reach the client as "", not as a missing
    // value.
    auto task = request.SendAsync(client, {}, std::string(""));
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].method, Network::HttpMethod::Post);
    EXPECT_EQ(client.calls[0].body, "{\"a\":1}");
    EXPECT_EQ(client.calls[0].tokenOverride, "");
    // 304 lies outside 200 to 299, so the task faults and the body text ends up in the exception
    // message.
    client.Answer(0, 304, "cached");
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.GetResult();
        // Reached only if GetResult did not throw.
        FAIL();
    } catch (const Network::NetworkException& e) {
        EXPECT_EQ(e.statusCode, 304);
        EXPECT_STREQ(e.what(), "Status code = 304, error = cached");
    }
}

TEST_F(ClientRequestSend, ListenersSeeRequestAndRecordUnlessATokenOverridesAndAThrowingOneFailsTheCall)
{
    int requests = 0, responses = 0;
    client.requestListeners.AddListener<SearchLikeRequest>([&](SearchLikeRequest& r) {
        ++requests;
        r.page = 9; // seen before the address is built
    });
    client.responseListeners.AddListener<ToonsRecord>([&](ToonsRecord&) { ++responses; });
    SearchLikeRequest request("q");
    auto plain = request.SendAsync(client);
    EXPECT_EQ(client.calls[0].url, "/v2/toons/search?searchQuery=q&page=9");
    client.Answer(0, 200, "{}");
    // A send with a token override bypasses both listener sets, which is why the two counts below
    // stay at 1 after two successful sends.
    auto overridden = request.SendAsync(client, {}, std::string("other"));
    client.Answer(1, 200, "{}");
    EXPECT_TRUE(plain.IsCompletedSuccessfully() && overridden.IsCompletedSuccessfully());
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(responses, 1);

    // Added after the counts are checked, and joins the counting listener. Its exception takes the
    // same path as a parsing error, although the JSON itself is valid.
    client.responseListeners.AddListener<ToonsRecord>([](ToonsRecord&) { throw std::runtime_error("listener broke"); });
    Platform::Testing::LogCapture log;
    auto failing = request.SendAsync(client);
    client.Answer(2, 200, "{\"title\":\"T\"}");
    ASSERT_TRUE(failing.IsFaulted());
    auto errors = log.Errors();
    // The first entry names the record type and quotes the response text, the second carries the
    // exception's own message.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("[ClientRequest] Error deserializing response as type"), std::string::npos);
    EXPECT_NE(errors[0].find("ToonsRecord. Response content:\n{\"title\":\"T\"}"), std::string::npos);
    EXPECT_NE(errors[1].find("[ClientRequest] Deserialization error:\n"), std::string::npos);
    EXPECT_NE(errors[1].find("listener broke"), std::string::npos);
}

class LoginLikeRequest : public ClientRequest<ToonsRecord> {
public:
    LoginLikeRequest()
    {
        _endpoint = "/v1/login";
        // Marks the response text as something that must stay out of the log, unlike the ordinary
        // failure above, which quotes it in full.
        _responseHasCredentials = true;
    }
    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Post; }
};

TEST_F(ClientRequestSend, NeverLogsTheTextOfCredentialResponses)
{
    LoginLikeRequest request;
    Platform::Testing::LogCapture log;
    auto task = request.SendAsync(client);
    // Broken after the token value, so parsing fails with the token already in the text that an
    // error entry could quote.
    client.Answer(0, 200, "{\"token\": \"tok-login-secret\" broken");
    ASSERT_TRUE(task.IsFaulted());
    for (const std::string& line : log.Errors())
        EXPECT_EQ(line.find("tok-login-secret"), std::string::npos) << line;
}

TEST_F(ClientRequestSend, ParsesOnAWorkerWhenAsked)
{
    SearchLikeRequest request("q");
    request.parseResponseInASeparateThread = true;
    auto task = request.SendAsync(client);
    client.Answer(0, 200, "{\"total\":3}");
    // The result comes back through the loop, so the task is not expected to be complete right
    // after Answer.
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 20000));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult()->total, 3);

    auto malformed = request.SendAsync(client);
    // A parsing error on the worker has to fault the task too, not leave it pending.
    client.Answer(1, 200, "{not json");
    ASSERT_TRUE(loop.RunUntil([&] { return malformed.IsCompleted(); }, 20000));
    EXPECT_TRUE(malformed.IsFaulted());
}

TEST_F(ClientRequestSend, ASharedRequestDroppedMidSendLivesUntilItsWorkerParseIsOver)
{
    auto request = std::make_shared<SearchLikeRequest>("q");
    request->parseResponseInASeparateThread = true;
    const std::weak_ptr<SearchLikeRequest> watch = request;
    auto task = request->SendAsync(client);
    // Drops the test's only owning reference; the weak pointer then shows whether the send holds
    // one of its own.
    request.reset();
    EXPECT_FALSE(watch.expired()) << "kept by its own send";
    client.Answer(0, 200, "{\"total\":3}");
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 20000));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult()->total, 3);
    // The worker lets go of its job just after handing the result over.
    EXPECT_TRUE(loop.RunUntil([&] { return watch.expired(); }, 20000)) << "released once the send is over";
}

TEST_F(ClientRequestSend, AClientDestroyedWhileTheAnswerIsParsedOnAWorkerIsNotTouchedAgain)
{
    auto owned = std::make_unique<FakeGameClient>();
    SearchLikeRequest request("q");
    request.parseResponseInASeparateThread = true;
    auto task = request.SendAsync(*owned);
    owned->Answer(0, 200, "{\"total\":3}");
    // The destructor cancels the lifetime token, and the loop has not run since the answer. The
    // request stays alive on the stack, so only the client is gone when the parse result arrives.
    owned.reset();
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 20000));
    // Without the check, handing the record to the gone client's listeners is a use after free.
    EXPECT_TRUE(task.IsCanceled());
}

} // namespace
} // namespace Orvane::Testing
