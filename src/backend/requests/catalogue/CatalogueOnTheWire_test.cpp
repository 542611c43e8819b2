// Catalogue requests sent through the real client to a loopback server.
#include "src/backend/requests/catalogue/CreateGhostRequestV2.h"
#include "src/backend/requests/catalogue/GetAuthTokenRequest.h"
#include "src/backend/requests/catalogue/LoginAppleRequest.h"
#include "src/backend/requests/catalogue/LoginFacebookRequest.h"
#include "src/backend/requests/catalogue/LoginGoogleRequest.h"
#include "src/backend/requests/catalogue/LoginOAuth2Request.h"
#include "src/backend/requests/catalogue/LoginRequest.h"
#include "src/backend/requests/catalogue/RestoreUserRequest.h"
#include "src/backend/requests/catalogue/ShowToonsInAStoryGroupRequestV2.h"

#include "platform/device/LogCapture_testsupport.h"
#include "src/backend/client/ClientDoubles_testsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

using namespace Protocol;

// Checks on the server side that an id cannot leave its path segment or add a query or fragment of
// its own.
TEST(CatalogueOnTheWire, StoryGroupIdStaysOneSegmentOfItsOwnEndpoint)
{
    ClientHarness h;
    h.SetReply([](const std::string&) { return Reply{200, R"({"data":[]})", {}}; });
    h.Start();
    // A climbing path with its own query and fragment, both dot segments, a plain slash, and dots
    // that are already percent-encoded.
    const std::vector<std::string> ids = {"../../v1/account/self-destroy?x=1#frag", "..", ".", "a/b", "%2E%2E"};
    for (const std::string& id : ids) {
        ShowToonsInAStoryGroupRequestV2 request(id);
        auto sending = request.SendAsync(*h.client);
        ASSERT_TRUE(h.WaitFor(sending)) << id;
        EXPECT_TRUE(sending.IsCompletedSuccessfully()) << id;
    }
    const std::vector<ReceivedRequest> received = h.Received();
    // One arrival per id: nothing was sent twice or held back.
    ASSERT_EQ(received.size(), ids.size());
    for (const ReceivedRequest& r : received) {
        EXPECT_EQ(r.method, "GET");
        // `/api` is put in front on the way out; the address built by the request itself begins at
        // `/v2`.
        const std::string prefix = "/api/v2/stories/";
        const std::string suffix = "/toons?filter[type]=comic";
        // Guarantees a non-empty segment and keeps the unsigned subtractions below from wrapping
        // round.
        ASSERT_GT(r.path.size(), prefix.size() + suffix.size()) << r.path;
        EXPECT_EQ(r.path.substr(0, prefix.size()), prefix) << r.path;
        EXPECT_EQ(r.path.substr(r.path.size() - suffix.size()), suffix) << r.path;
        const std::string segment = r.path.substr(prefix.size(), r.path.size() - prefix.size() - suffix.size());
        // An encoded slash arrives as `%2F`, so `a/b` has to show up as `a%2Fb`; a raw separator
        // here would mean that the id had split the path.
        EXPECT_EQ(segment.find_first_of("/?#"), std::string::npos) << r.path;
        EXPECT_NE(segment, "..");
        EXPECT_NE(segment, ".");
    }
}

TEST(CatalogueOnTheWire, RestoreTokenIsThePlainTextBody)
{
    ClientHarness h;
    h.SetReply([](const std::string&) { return Reply{200, R"({"user_id":"8","account_info":{}})", {}}; });
    h.Start();
    // Space, `+`, `/`, `=` and `&` would change under URL or form encoding, so an exact match on
    // the server proves that the body went out as it is.
    RestoreUserRequest restore("rst-1 +/=&");
    auto sending = restore.SendAsync(*h.client);
    ASSERT_TRUE(h.WaitFor(sending));
    ASSERT_TRUE(sending.IsCompletedSuccessfully());
    EXPECT_EQ(sending.GetResult()->userId, "8");
    const std::vector<ReceivedRequest> received = h.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/api/v2/pvs/user/restore");
    EXPECT_EQ(received[0].body, "rst-1 +/=&");
    EXPECT_EQ(received[0].Header("Content-Type"), "text/plain");
}

// True when the request's answer was read; the request lives until its send ends.
template <class TRequest>
Platform::Task<bool> SendAndReport(std::shared_ptr<TRequest> request, IGameClient* client)
{
    // `request` is passed by value and so lives in the coroutine frame across the await; `client`
    // is a plain pointer that the caller must keep alive until the task ends.
    Platform::Task<std::shared_ptr<typename TRequest::ResponseType>> sending = request->SendAsync(*client);
    try {
        co_await sending;
    } catch (...) {
        // Any failure becomes false, which gives requests with different response types one common
        // Task<bool>.
        co_return false;
    }
    co_return true;
}

// An answer that carries an account token and fails to parse must not put the token into the log.
TEST(CatalogueOnTheWire, UnreadableCredentialAnswersAreNotLogged)
{
    const std::string secret = "srv-token-3c7f0a-secret";
    RegisterSecret(secret);
    struct Case {
        const char* name;
        std::function<Platform::Task<bool>(IGameClient&)> send;
    };
    // Calls `make` inside the returned function, so each send gets a new request.
    auto sendOf = [](auto make) { return [make](IGameClient& client) { return SendAndReport(make(), &client); }; };
    const std::vector<Case> cases = {
        {"ghost", sendOf([] { return std::make_shared<CreateGhostRequestV2>("d1"); })},
        {"google", sendOf([] { return std::make_shared<LoginGoogleRequest>(); })},
        {"apple", sendOf([] { return std::make_shared<LoginAppleRequest>(); })},
        {"oauth2", sendOf([] { return std::make_shared<LoginOAuth2Request>("facebook"); })},
        {"facebook", sendOf([] { return std::make_shared<LoginFacebookRequest>(); })},
        {"login", sendOf([] { return std::make_shared<LoginRequest>("t"); })},
        {"restore", sendOf([] { return std::make_shared<RestoreUserRequest>("r"); })},
        {"community", sendOf([] { return std::make_shared<Protocol::Ugmc::GetAuthTokenRequest>(); })},
    };
    ClientHarness h;
    // The pieces join to an object that breaks off after the comma behind the token. Parsing
    // therefore fails with the token already in the text, while status 200 keeps the answer from
    // counting as an HTTP failure.
    h.SetReply([&](const std::string&) { return Reply{200, R"({"user_id":"8","token":")" + secret + R"(",)", {}}; });
    h.Start();
    for (const Case& c : cases) {
        // Created per case, so the errors checked below belong to this request alone.
        Platform::Testing::LogCapture log;
        Platform::Task<bool> sent = c.send(*h.client);
        ASSERT_TRUE(h.WaitFor(sent)) << c.name;
        EXPECT_FALSE(sent.GetResult()) << c.name;
        const std::vector<std::string> errors = log.Errors();
        // Without a logged error the loop below would have no lines to search and would pass
        // without checking anything.
        EXPECT_FALSE(errors.empty()) << c.name;
        for (const std::string& line : errors)
            EXPECT_EQ(line.find(secret), std::string::npos) << c.name << ": " << line;
    }
}

} // namespace
} // namespace Orvane::Testing
