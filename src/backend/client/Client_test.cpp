/*
 * Checks the client's observable behaviour over loopback HTTP: what reaches the server, how
 * different answers end a call, and what is raised or logged on the way. Tests that send set up a
 * harness with its replies and doubles, start the client and pump the loop, since responses are
 * delivered only while it runs. Calls that stay pending by design cannot be awaited to the end, so
 * those tests wait for a side effect instead, such as an event or the stopped-call count.
 */
#include "src/backend/client/Client.h"

#include "platform/device/LogCapture_testsupport.h"
#include "src/backend/client/ClientDoubles_testsupport.h"

#include <gtest/gtest.h>

namespace Orvane::Testing {
namespace {

using Network::NetworkException;

// Gets the status by rethrowing the stored exception, so the task must already hold one. A
// different exception type gives -1000, which cannot be confused with -1, the status of a call
// without a response.
int StatusOf(const Platform::TaskBase& task)
{
    try {
        std::rethrow_exception(task.Exception());
    } catch (const NetworkException& e) {
        return e.statusCode;
    } catch (...) {
        return -1000;
    }
}

TEST(Client, AddsTheDeviceLanguageAuthorizationAndAttributionHeaders)
{
    struct Case {
        const char* name;
        Protocol::RequestHeaders given;
        std::optional<std::string> tokenOverride;
        std::string appsFlyerId;
        std::string advertisingId;
        std::size_t upperLocales;
        std::size_t lowerLocales;
        std::optional<std::string> authorization;
        std::optional<std::string> gaid;
    };
    // A caller's own "X-Locale" takes the place of the language header, so the count stays 1. The
    // lower-case "x-locale" does not match, so the client adds its own and one of each arrives. An
    // empty token override suppresses the authorization header although a token is stored, and a
    // missing advertising id leaves its header out.
    const std::vector<Case> cases = {
        {"defaults", {}, std::nullopt, "af-1", "gaid-1", 1, 0, "Bearer tok-ghost-5b1e77d0-secret", "gaid-1"},
        {"own X-Locale",
         {{"X-Locale", "de"}},
         std::nullopt,
         "af-1",
         "gaid-1",
         1,
         0,
         "Bearer tok-ghost-5b1e77d0-secret",
         "gaid-1"},
        {"x-locale other case",
         {{"x-locale", "de"}},
         std::nullopt,
         "af-1",
         "",
         1,
         1,
         "Bearer tok-ghost-5b1e77d0-secret",
         std::nullopt},
        {"empty override", {}, std::string(""), "", "", 1, 0, std::nullopt, std::nullopt},
        {"override", {}, std::string("tok-linked-override"), "", "", 1, 0, "Bearer tok-linked-override", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientHarness h;
        h.localization.code = "fr";
        h.appsFlyer.id = c.appsFlyerId;
        h.advertisingId.id = c.advertisingId;
        h.Start();
        auto task = h.Send("/v1/ping?x=1", c.given, c.tokenOverride);
        ASSERT_TRUE(h.WaitFor(task));
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        auto received = h.Received();
        ASSERT_EQ(received.size(), 1u);
        const ReceivedRequest& r = received[0];
        EXPECT_EQ(r.path, "/api/v1/ping?x=1");
        EXPECT_EQ(r.Count("X-Locale"), c.upperLocales);
        EXPECT_EQ(r.Count("x-locale"), c.lowerLocales);
        if (c.given.empty())
            EXPECT_EQ(r.Header("X-Locale"), "fr");
        else
            EXPECT_EQ(r.Header(c.given[0].first), "de");
        EXPECT_EQ(r.Header("X-Device-ID"), h.auth.deviceId);
        EXPECT_EQ(r.Header("Authorization"), c.authorization);
        // The test server's parser drops empty header values, so an empty id reads as absent.
        EXPECT_EQ(r.Header("X-AppsFlyer-ID").value_or(""), c.appsFlyerId);
        EXPECT_EQ(r.Header("X-GAID"), c.gaid);
    }
}

TEST(Client, SendsABodyOnlyWhenNotEmptyAndReturnsTheResponseUnchanged)
{
    ClientHarness h;
    h.SetReply([](const std::string&) { return Reply{201, "{\"ok\":1}", {}}; });
    h.Start();
    // The body is present but empty, and the server sees none; the call still goes out as a POST.
    auto empty = h.client->SendRequest(Network::HttpMethod::Post, "/v1/a", {}, true, {}, std::nullopt, std::string(""));
    auto full = h.client->SendRequest(Network::HttpMethod::Post, "/v1/b", {{"Content-Type", "application/json"}}, true,
                                      {}, std::nullopt, std::string("{\"x\":2}"));
    ASSERT_TRUE(h.WaitFor(empty) && h.WaitFor(full));
    EXPECT_EQ(full.GetResult().statusCode, 201);
    EXPECT_EQ(full.GetResult().text, "{\"ok\":1}");
    auto received = h.Received();
    ASSERT_EQ(received.size(), 2u);
    // The two calls run at the same time, so each request is identified by its path and not by its
    // place in the list.
    for (const auto& r : received) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.body, r.path == "/api/v1/b" ? "{\"x\":2}" : "");
    }
}

TEST(Client, UserAgentNamesTheUserOnlyOnceOneExistsAndOnlyForTheContentBackEnd)
{
    ClientHarness h;
    h.auth.id = "4242";
    h.Start(false);
    // The client's agent is this head, a space, the user part, a space and the device part. An
    // empty user part therefore leaves two spaces before did.
    const std::string head = "QUILLORA/1.4.2 (Linux; " + h.device.OperatingSystem() + "; " + h.device.DeviceModel() +
                             ") " + Platform::HttpClient::ProductToken() + " system_language/English;";
    // Before initialisation the services are not there yet: no user id.
    EXPECT_EQ(h.client->UserAgent(), head + "  did:" + h.auth.deviceId + ";");
    h.client->Initialize();
    EXPECT_EQ(h.client->UserAgent(), head + " uid:4242; did:" + h.auth.deviceId + ";");
    h.auth.id = "5151";
    // The agent is stored text, so a new id shows up only once this event makes the client rebuild
    // it.
    h.profile.userChanged.Invoke();
    EXPECT_EQ(h.client->UserAgent(), head + " uid:5151; did:" + h.auth.deviceId + ";");
    EXPECT_EQ(Platform::HttpClient::UserAgent(), head);

    auto task = h.Send("/v1/ping");
    ASSERT_TRUE(h.WaitFor(task));
    EXPECT_EQ(h.Received().at(0).Header("User-Agent"), h.client->UserAgent());

    // Another host (a content address) gets the user agent without user or device.
    auto other = h.http.Send(Platform::HttpRequest::Get(h.server.Url("/images/cover.webp")));
    ASSERT_TRUE(h.WaitFor(other));
    EXPECT_EQ(h.Received().at(1).Header("User-Agent"), head);
    // An empty id is treated like an absent one: the user part disappears as a whole, label
    // included.
    h.auth.id = "";
    h.profile.userChanged.Invoke();
    EXPECT_EQ(h.client->UserAgent(), head + "  did:" + h.auth.deviceId + ";");
}

TEST(Client, ClassifiesCompletions)
{
    struct Case {
        const char* name;
        Reply reply;
        bool showPopup;
        int failedStatus; // 0: success; 1: stays pending
        std::vector<int> popups;
        int accountDeleted;
        int subscriptionRequired;
    };
    // A 304 counts as success. A 402 fails the call but raises the subscription event in place of
    // the popup, even with popups asked for. The account-deleted row ends in neither success nor
    // failure. In the last row 9.0.0 exceeds 1.4.2, yet the call fails with its own 500, because a
    // failed answer does not trigger the version gate.
    const std::vector<Case> cases = {
        {"success", {200, "{}", {}}, true, 0, {}, 0, 0},
        {"304 passes", {304, "", {}}, true, 0, {}, 0, 0},
        {"server error", {500, "boom", {}}, true, 500, {500}, 0, 0},
        {"no popup asked", {500, "boom", {}}, false, 500, {}, 0, 0},
        {"not found", {404, "missing", {}}, true, 404, {404}, 0, 0},
        {"401 other body", {401, "Token expired", {}}, true, 401, {401}, 0, 0},
        {"account deleted", {401, "{\"message\":\"Unauthenticated.\"}", {}}, true, 1, {}, 1, 0},
        {"subscription", {402, "pay", {}}, true, 402, {}, 0, 1},
        {"failed with newer version demanded", {500, "x", {{"x-min-app-version", "9.0.0"}}}, true, 500, {500}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientHarness h;
        h.SetReply([&](const std::string&) { return c.reply; });
        h.Start();
        std::vector<int> popups;
        int deleted = 0, subscription = 0;
        auto s1 = h.client->OnShowRequestErrorPopup().Subscribe([&](int status) { popups.push_back(status); });
        auto s2 = h.client->OnAccountDeleted().Subscribe([&] { ++deleted; });
        auto s3 = h.client->OnSubscriptionRequired().Subscribe([&] { ++subscription; });
        auto task = h.Send("/v1/x", {}, std::nullopt, std::nullopt, c.showPopup);
        // This call never completes, so the event marks the moment it was handled. The extra
        // frames give a wrong completion time to show.
        if (c.failedStatus == 1) {
            ASSERT_TRUE(h.WaitUntil([&] { return deleted > 0; }));
            h.loop.RunFrames(3);
            EXPECT_FALSE(task.IsCompleted());
        } else {
            ASSERT_TRUE(h.WaitFor(task));
            if (c.failedStatus == 0) {
                EXPECT_TRUE(task.IsCompletedSuccessfully());
                EXPECT_EQ(task.GetResult().statusCode, c.reply.status);
            } else {
                ASSERT_TRUE(task.IsFaulted());
                EXPECT_EQ(StatusOf(task), c.failedStatus);
                try {
                    task.GetResult();
                } catch (const NetworkException& e) {
                    EXPECT_EQ(std::string(e.what()), c.reply.body);
                }
            }
        }
        EXPECT_EQ(popups, c.popups);
        EXPECT_EQ(deleted, c.accountDeleted);
        EXPECT_EQ(subscription, c.subscriptionRequired);
    }
}

TEST(Client, AnUnauthenticatedAnswerToACallWithoutCredentialsFailsLikeAnyOtherStatus)
{
    // A call without a bearer token (before the first account exists, or ghost creation)
    // has no account that could be gone: it must not stay pending.
    struct Case {
        const char* name;
        std::optional<std::string> storedToken;
        std::optional<std::string> tokenOverride;
    };
    // Each row leads to an empty or absent bearer token, the last one although a token is stored,
    // because an override takes precedence even when empty.
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, std::nullopt},
        {"empty stored token", std::string(""), std::nullopt},
        {"empty override with a stored token", std::string("tok-ghost-5b1e77d0-secret"), std::string("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientHarness h;
        h.auth.token = c.storedToken;
        // The same body counts as a deleted account when the call carries a token, so only the
        // missing token can change the outcome.
        h.SetReply([](const std::string&) { return Reply{401, R"({"message":"Unauthenticated."})", {}}; });
        h.Start();
        std::vector<int> popups;
        int deleted = 0;
        auto s1 = h.client->OnShowRequestErrorPopup().Subscribe([&](int status) { popups.push_back(status); });
        auto s2 = h.client->OnAccountDeleted().Subscribe([&] { ++deleted; });
        // Capturing starts after the client does, so the single error expected below comes from
        // the request.
        Platform::Testing::LogCapture log;
        auto task = h.Send("/v2/legal-documents/consent", {}, c.tokenOverride);
        ASSERT_TRUE(h.WaitFor(task));
        EXPECT_FALSE(h.Received().at(0).Header("Authorization").has_value());
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_EQ(StatusOf(task), 401);
        EXPECT_EQ(popups, std::vector<int>{401});
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(h.client->StoppedCallCount(), 0u);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("response code: 401"), std::string::npos);
    }
}

TEST(Client, NoResponseFailsWithMinusOneAndLogsTheMaskedAddress)
{
    ClientHarness h;
    // Nothing listens on port 1 of the loopback interface: the connection is refused.
    h.Start(true, "http://127.0.0.1:1");
    // Registering these makes the run-wide log check cover them too, beyond the one entry examined
    // here.
    RegisterSecret("fb-access-9d1c");
    RegisterSecret("reader@example.org");
    std::vector<int> popups;
    auto s = h.client->OnShowRequestErrorPopup().Subscribe([&](int status) { popups.push_back(status); });
    Platform::Testing::LogCapture log;
    auto task = h.Send("/v1/login/oauth2?provider=facebook&access_token=fb-access-9d1c&email=reader@example.org");
    ASSERT_TRUE(h.WaitFor(task, 10000));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(StatusOf(task), -1);
    EXPECT_EQ(popups, std::vector<int>{-1});
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Client] No internet error for request uri: "), std::string::npos);
    EXPECT_NE(errors[0].find("provider=facebook&access_token=***&email=***"), std::string::npos);
}

TEST(Client, MasksCredentialValuesInAddresses)
{
    // Names must match in full and by case: "access_tokens" and "idtoken" keep their values, while
    // "idToken" is masked. A value ends at the next & or #, so "email=e%40x.org#frag" becomes
    // "email=***#frag" and later parameters survive.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/api/v1/a", "/api/v1/a"},
        {"/api/v1/login/google?idToken=abc", "/api/v1/login/google?idToken=***"},
        {"/x?a=1&ghost_id=g-1&b=2", "/x?a=1&ghost_id=***&b=2"},
        {"/x?email=e%40x.org#frag", "/x?email=***#frag"},
        {"/x?access_tokens=keep&idtoken=keep", "/x?access_tokens=keep&idtoken=keep"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Network::Client::MaskCredentials(in), out) << in;
}

TEST(Client, VersionGateRaisesOneEventAndLeavesCallsPending)
{
    ClientHarness h;
    // The app is 1.4.2. Version parts compare as numbers, so 1.10.0 is newer because 10 is greater
    // than 4, although it sorts earlier as text. An equal version passes, and so does "abc", since
    // a demand that cannot be parsed does not stop the call.
    h.SetReply([](const std::string& path) {
        if (path == "/api/v1/bad")
            return Reply{200, "{}", {{"x-min-app-version", "abc"}}};
        if (path == "/api/v1/equal")
            return Reply{200, "{}", {{"x-min-app-version", "1.4.2"}}};
        return Reply{200, "{}", {{"x-min-app-version", "1.10.0"}}};
    });
    h.Start();
    std::vector<Version> demanded;
    auto s = h.client->OnShowUnsupportedVersionPopup().Subscribe([&](Version v) { demanded.push_back(v); });
    auto first = h.Send("/v1/a");
    auto second = h.Send("/v1/b");
    auto unparsable = h.Send("/v1/bad");
    auto equal = h.Send("/v1/equal");
    // Only the two passing calls can be awaited. The blocked ones are recognised by the
    // stopped-call count.
    ASSERT_TRUE(h.WaitFor(unparsable) && h.WaitFor(equal));
    ASSERT_TRUE(h.WaitUntil([&] { return h.client->StoppedCallCount() == 2; }));
    h.loop.RunFrames(3);
    EXPECT_TRUE(unparsable.IsCompletedSuccessfully());
    EXPECT_TRUE(equal.IsCompletedSuccessfully());
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    // Two calls were blocked, but the popup event and the analytics event were each raised once.
    EXPECT_EQ(demanded, std::vector<Version>{Version(1, 10, 0)});
    EXPECT_EQ(h.analytics.events, std::vector<std::string>{"critical_client_version_update_warning"});
}

// A caller awaiting a call that will never complete; its frame must go away with the client.
struct FrameProbe {
    bool* destroyed;
    ~FrameProbe() { *destroyed = true; }
};

// The probe lives in the coroutine frame, so its destructor reports when that frame is destroyed.
// Catching everything makes a cancellation or an error set resumed as well, so an untouched flag
// proves that the await never returned.
Platform::Task<> AwaitForever(Platform::Task<Protocol::NetworkResponse> call, bool* resumed, bool* destroyed)
{
    FrameProbe probe{destroyed};
    try {
        co_await call;
    } catch (...) {
    }
    *resumed = true;
}

TEST(Client, PendingCallsAreDestroyedUnresumedWhenTheClientGoesAway)
{
    for (const char* kind : {"version", "deleted"}) {
        SCOPED_TRACE(kind);
        ClientHarness h;
        const std::string which = kind;
        // Both ways of stopping a call are covered. "99" is a version with one part that still
        // exceeds 1.4.2, and the second body is the bare message, not the JSON form.
        h.SetReply([which](const std::string&) {
            return which == "version" ? Reply{200, "{}", {{"x-min-app-version", "99"}}}
                                      : Reply{401, "Unauthenticated.", {}};
        });
        h.Start();
        bool resumed = false, destroyed = false;
        auto waiting = AwaitForever(h.Send("/v1/a"), &resumed, &destroyed);
        ASSERT_TRUE(h.WaitUntil([&] { return h.client->StoppedCallCount() == 1; }));
        EXPECT_FALSE(destroyed);
        // The waiting task is still in scope, so the destroyed flag shows that dropping the client
        // frees the frame, not the end of the test's own handle.
        h.DestroyClient();
        h.loop.RunFrames(2);
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(resumed);
    }
}

TEST(Client, KeepsAnalyticsHeadersOfSuccessesAndTheRayIdOfEveryResponse)
{
    ClientHarness h;
    // The second answer lacks a session, so s-1 remains, while its country replaces DE with FR.
    // The third fails: its session is ignored, but its ray id is still taken.
    h.SetReply([](const std::string& path) {
        if (path == "/api/v1/first")
            return Reply{200, "{}", {{"x-asession", "s-1"}, {"x-ipcountry", "DE"}, {"Cf-Ray", "ray-1"}}};
        if (path == "/api/v1/second")
            return Reply{200, "{}", {{"x-ipcountry", "FR"}}};
        return Reply{500, "no", {{"x-asession", "s-failed"}, {"Cf-Ray", "ray-3"}}};
    });
    h.Start();
    std::string value;
    EXPECT_FALSE(h.client->TryGetHeaderValue("x-asession", value));
    // Each call is awaited before the next is sent, so the stored values are updated in a known
    // order.
    for (const char* path : {"/v1/first", "/v1/second", "/v1/third"}) {
        auto task = h.Send(path);
        ASSERT_TRUE(h.WaitFor(task));
    }
    ASSERT_TRUE(h.client->TryGetHeaderValue("x-asession", value));
    EXPECT_EQ(value, "s-1");
    ASSERT_TRUE(h.client->TryGetHeaderValue("x-ipcountry", value));
    EXPECT_EQ(value, "FR");
    EXPECT_EQ(h.client->CfRayId(), "ray-3");
}

TEST(Client, CancelledCallSeesCancellationWhileItsFailureStillAsksForThePopup)
{
    ClientHarness h;
    h.SetReply([](const std::string&) { return Reply{500, "late", {}}; });
    h.Start();
    std::vector<int> popups;
    auto s = h.client->OnShowRequestErrorPopup().Subscribe([&](int status) { popups.push_back(status); });
    Platform::CancellationTokenSource source;
    auto task = h.Send("/v1/x", {}, std::nullopt, std::nullopt, true, source.Token());
    // The loop has not been pumped since sending, so cancellation comes before any answer. The
    // task ends at once, but the request goes on and its 500 still raises the popup.
    source.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    ASSERT_TRUE(h.WaitUntil([&] { return !popups.empty(); }));
    EXPECT_EQ(popups, std::vector<int>{500});
    EXPECT_TRUE(task.IsCanceled());
}

TEST(Client, LogsCappedBodiesOfFailures)
{
    ClientHarness h;
    // This length lies well above the cap. The log may hold the start of the body, but no run of
    // 1100 characters, so the cap is below that.
    const std::string big(5000, 'z');
    h.SetReply([&](const std::string&) { return Reply{500, big, {{"X-Sentry-ID", "sen-1"}}}; });
    h.Start();
    Platform::Testing::LogCapture log;
    auto task = h.Send("/v1/x");
    ASSERT_TRUE(h.WaitFor(task));
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Client] Error while process request:http://127.0.0.1:"), std::string::npos);
    EXPECT_NE(errors[0].find("/api/v1/x SentryId: sen-1 Cloudflare Ray Id: \nresponse code: 500, response message"),
              std::string::npos);
    EXPECT_EQ(errors[0].find(big), std::string::npos);
    EXPECT_EQ(errors[0].find(std::string(1100, 'z')), std::string::npos);
}

} // namespace
} // namespace Orvane::Testing
