/*
 * Makes the test back end give three kinds of bad answer, a server error, a demand for a newer
 * version and a refusal for a deleted account, and checks what the caller, the client's events and
 * the popup make of each. The fixture starts a signed-in app, lets the start's own calls end and
 * clears the request log, so that the tests can count exact requests. Its subscriptions write the
 * events into lists and counters, and the tests run the loop until these change.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/commerce/bank/BankController.h"
#include "src/screens/network/FailedRequestPopup.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/requests/RequestWrapper.h"
#include "src/backend/requests/catalogue/GetPingRequest.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/screens/BaseScreen.h"
#include "src/screens/ScreenManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// An exception_ptr shows its type only when rethrown. Any other exception gives 0, which matches
// no HTTP status. The pointer must not be null, so the caller first asserts that the task is
// faulted.
int StatusOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Network::NetworkException& e) {
        return e.statusCode;
    } catch (...) {
        return 0;
    }
}

class FailuresTest : public E2eTest {
protected:
    void SetUp() override
    {
        StartSignedIn();
        ASSERT_NE(run->Managers(), nullptr);
        // The bank's start asks for the products' rewards and the main screen's library lists
        // for their pages; both end before the test's own calls.
        Platform::Task<bool> bankReady = run->Managers()->Resolve<Commerce::BankController>().WaitForStatusReady({});
        ASSERT_TRUE(run->WaitFor(bankReady));
        ASSERT_TRUE(run->WaitUntil([&] { return backEnd.RequestsTo("GET", "/api/v2/library").size() >= 3; }));
        Barrier();
        // Clearing has to come last: a start call logged after it would count as one of the test's
        // own.
        backEnd.ClearRequests();
        // The app's own error screens service shows its popups on the regular stack.
        subscriptions.push_back(Screens().OnScreenActivated().Subscribe([this](BaseScreen& screen) {
            if (dynamic_cast<FailedRequestPopup*>(&screen))
                ++created;
        }));
        subscriptions.push_back(
            run->Client().OnShowRequestErrorPopup().Subscribe([this](int status) { popups.push_back(status); }));
        subscriptions.push_back(
            run->Client().OnShowUnsupportedVersionPopup().Subscribe([this](Version v) { versions.push_back(v); }));
        subscriptions.push_back(run->Client().OnAccountDeleted().Subscribe([this] { ++accountDeleted; }));
    }
    void TearDown() override
    {
        // The callbacks write into this fixture through its pointer, so they are disconnected
        // before the base class tears down.
        subscriptions.clear();
        E2eTest::TearDown();
    }

    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    // Null also when another screen is on top, so the same call serves to show that the popup has
    // closed.
    FailedRequestPopup* Popup() { return dynamic_cast<FailedRequestPopup*>(Screens().GetTopScreen()); }

    std::vector<Platform::Subscription> subscriptions;
    std::vector<int> popups;
    std::vector<Version> versions;
    int created = 0;
    int accountDeleted = 0;
};

TEST_F(FailuresTest, ServerErrorFailsTheCallOpensThePopupAndItsButtonResendsTheHeldRequest)
{
    const std::string path = "/api/v2/toons/toons/3";
    // Two faults for three requests: the direct call takes the first 500, the held request the
    // second, and the resend is answered with 200.
    backEnd.AddFault({{"path", path}, {"status", 500}, {"times", 2}});

    Protocol::GetToonByIdRequest direct(3);
    auto failing = direct.SendAsync(run->Client());
    ASSERT_TRUE(run->WaitFor(failing));
    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_EQ(StatusOf(failing.Exception()), 500);

    std::vector<std::shared_ptr<Protocol::GetToonByIdResponse>> outcomes;
    // The wrapper sends its request without being told to, and reports each outcome through the
    // subscription below: null for a failure, the response for a success.
    Protocol::RequestWrapper<Protocol::GetToonByIdResponse> held(std::make_shared<Protocol::GetToonByIdRequest>(3),
                                                                 run->Client());
    Platform::Subscription watch = held.OnResponseOrNull().Subscribe(
        [&](std::shared_ptr<Protocol::GetToonByIdResponse> response) { outcomes.push_back(std::move(response)); });
    ASSERT_TRUE(run->WaitUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes.back(), nullptr);
    EXPECT_EQ(popups, (std::vector<int>{500, 500}));
    // One popup for both failures.
    EXPECT_EQ(created, 1);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->StatusCode(), 500);

    // The popup must be gone at once, without a turn of the loop. Only the held request goes out
    // again; were the direct one resent too, the log would show four calls instead of three.
    Popup()->PressButton(0);
    EXPECT_EQ(Popup(), nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return outcomes.size() == 2; }));
    ASSERT_NE(outcomes.back(), nullptr);
    ASSERT_TRUE(outcomes.back()->data);
    EXPECT_EQ(outcomes.back()->data->id, 3);
    EXPECT_FALSE(outcomes.back()->data->title.empty());

    const json calls = backEnd.RequestsTo("GET", path);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2]["status"], 200);
}

TEST_F(FailuresTest, DemandedNewerVersionKeepsCallsPendingAndRaisesTheEventOnce)
{
    // One demand for each of the first two pings, which leaves the third to pass.
    backEnd.AddFault({{"path", "/api/v1/system/ping"}, {"min_app_version", "9.0.0"}, {"times", 2}});
    Protocol::GetPingRequest first, second;
    auto a = first.SendAsync(run->Client());
    auto b = second.SendAsync(run->Client());
    ASSERT_TRUE(run->WaitUntil([&] { return backEnd.RequestsTo("GET", "/api/v1/system/ping").size() == 2; }));
    // The back end can log a request before the client has read its answer, so the stopped calls
    // need a wait of their own. Its result is dropped because the next line checks the same count.
    run->WaitUntil([&] { return run->Client().StoppedCallCount() == 2; });

    EXPECT_EQ(run->Client().StoppedCallCount(), 2u);
    // A stopped call neither succeeds nor fails, so waiting on the task itself would not end; the
    // test watches the log and the counter instead.
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_FALSE(b.IsCompleted());
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0], Version(9, 0, 0));
    const std::vector<std::string> events = AnalyticsEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "critical_client_version_update_warning"), 1);
    EXPECT_TRUE(popups.empty());

    // Later answers without the demand pass.
    Protocol::GetPingRequest third;
    auto c = third.SendAsync(run->Client());
    ASSERT_TRUE(run->WaitFor(c));
    EXPECT_TRUE(c.IsCompletedSuccessfully());
}

TEST_F(FailuresTest, AccountDeletedElsewhereRaisesOnAccountDeletedAndLeavesTheCallPending)
{
    // The test deletes the account itself, with the app's token, so the app learns of it only from
    // the refusal of its next call.
    backEnd.PostJson("/api/v1/account/self-destroy", *run->Auth().Token());
    backEnd.ClearRequests();

    auto refresh = run->Profile().UpdateAccountInfoAsync();
    ASSERT_TRUE(run->WaitUntil([&] { return accountDeleted > 0; }));
    Barrier();

    // Once for every call that met the deleted account: services of their own may call too. The
    // back end logs a refusal before the app has read it, so the count may lag the log a little.
    const auto refused = [&] {
        int count = 0;
        for (const json& request : backEnd.Requests())
            if (request["status"] == 401 && request.value("root", "content") == "content")
                ++count;
        return count;
    };
    // Counted with nothing in flight: a call out at the moment of counting may already be logged
    // as refused and not yet read.
    Platform::HttpClient& http = run->Get<Platform::HttpClient>();
    EXPECT_TRUE(run->WaitUntil([&] { return http.ActiveRequestCount() == 0 && accountDeleted == refused(); }))
        << accountDeleted << " raised for " << refused() << " refused";
    // As with a demanded version, the caller gets no result, not even a failure; the event is the
    // only signal.
    EXPECT_FALSE(refresh.IsCompleted());
    EXPECT_TRUE(popups.empty());
    const json calls = backEnd.RequestsTo("GET", "/api/v2/account/info");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["status"], 401);
}

} // namespace
} // namespace Orvane::E2e
