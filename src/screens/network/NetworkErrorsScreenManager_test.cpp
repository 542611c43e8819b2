/*
 * Checks the path from a failed call to the popup and back to the reload events, using a client
 * harness with scripted replies, a fake community client and a real screen stack. The fixture
 * connects the service to both clients and records which reload events fire. The tests cover
 * merging several failures into one popup, the texts and button per status, and a status that
 * opens no popup.
 */
#include "src/screens/network/NetworkErrorsScreenManager.h"

#include "src/backend/client/ClientDoubles_testsupport.h"
#include "src/screens/network/FailedRequestPopup.h"
#include "src/screens/network/FailedRequestPopupStack_testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Orvane::Testing {
namespace {

using RecordingScreenManager = FailedRequestPopupStack;

class FailedRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The paths compared here carry an "/api" prefix that the tests leave out of Send. A path
        // not listed, such as that of "/v1/error", is answered with 500.
        h.SetReply([](const std::string& path) {
            if (path == "/api/v1/unavailable")
                return Reply{503, "down", {}};
            if (path == "/api/v1/missing")
                return Reply{404, "none", {}};
            return Reply{500, "boom", {}};
        });
        h.Start();
        // Manager() reads what Open builds, so the stack has to be opened before the service is
        // constructed on it.
        screens.Open(h.loop);
        manager = std::make_unique<Network::NetworkErrorsScreenManager>(*h.client, ugmc, screens.Manager());
        manager->Initialize();
        // The three sources append to one list, so it shows the order of the reload events as well
        // as their number.
        subscriptions.push_back(h.client->OnReloadFailedRequests().Subscribe([this] { retries.push_back("client"); }));
        subscriptions.push_back(manager->ReloadFailedRequests().Subscribe([this] { retries.push_back("service"); }));
        ugmc.onReload = [this] { retries.push_back("community"); };
    }
    void TearDown() override { manager->Dispose(); }

    // Members are destroyed in reverse, so the service goes before the screens and the clients it
    // holds references to.
    ClientHarness h;
    FakeUgmcClient ugmc;
    RecordingScreenManager screens;
    std::unique_ptr<Network::NetworkErrorsScreenManager> manager;
    std::vector<std::string> retries;
    std::vector<Platform::Subscription> subscriptions;
};

// The first failure is awaited before the others are raised, which settles that its status is the
// one the popup keeps.
TEST_F(FailedRequestsTest, ThreeFailuresOpenOnePopupWhoseButtonRaisesTheRetryEventsInOrder)
{
    auto first = h.Send("/v1/error");
    ASSERT_TRUE(h.WaitFor(first));
    auto second = h.Send("/v1/unavailable");
    // Raised directly on the fake while the popup is up, so it must be ignored just like the 503
    // still under way.
    ugmc.showPopup.Invoke(-1);
    ASSERT_TRUE(h.WaitFor(second));
    EXPECT_EQ(screens.created, 1);
    FailedRequestPopup* popup = screens.Popup();
    ASSERT_NE(popup, nullptr);
    // Still 500: neither -1 nor 503 replaced the status or the texts.
    EXPECT_EQ(popup->StatusCode(), 500);
    EXPECT_EQ(popup->HeaderKey(), "oops_popup");
    EXPECT_EQ(popup->Images(), std::vector<UniversalPopupImageType>{UniversalPopupImageType::Warning});
    EXPECT_FALSE(popup->IsCloseButtonActive());
    ASSERT_EQ(popup->Buttons().size(), 1u);
    // One press must both raise the reload events and take the popup off the stack.
    popup->PressButton(0);
    EXPECT_EQ(retries, (std::vector<std::string>{"client", "service", "community"}));
    EXPECT_TRUE(screens.Empty());
    // Once it has left the stack, the next failure opens a new one.
    auto third = h.Send("/v1/unavailable");
    ASSERT_TRUE(h.WaitFor(third));
    EXPECT_EQ(screens.created, 2);
}

TEST_F(FailedRequestsTest, TextsFollowTheStatusAndA404ButtonOnlyCloses)
{
    struct Case {
        int status;
        const char* header;
        const char* body;
        const char* button;
        const char* screenId;
    };
    // The rows for -1 and 404 expect identical texts; those two cases differ in the reload events
    // checked at the end of the loop.
    for (const Case& c : std::vector<Case>{{503, "server_unavailable_title", "server_unavailable_subtitle",
                                            "got_it_btn", "service_unavailable_popup"},
                                           {-1, "oops_popup", "no_connection_popup", "ok_btn", "error_popup"},
                                           {404, "oops_popup", "no_connection_popup", "ok_btn", "error_popup"}}) {
        SCOPED_TRACE(c.status);
        // The case before may have left entries: after 503 the list holds three, which would hide
        // a reload event missing in the next case.
        retries.clear();
        manager->ShowRequestErrorPopup(c.status);
        FailedRequestPopup* popup = screens.Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->HeaderKey(), c.header);
        EXPECT_EQ(popup->BodyKey(), c.body);
        EXPECT_EQ(popup->Buttons().at(0).localizationKey, c.button);
        EXPECT_EQ(popup->Buttons().at(0).type, UniversalPopupButtonType::YesTextButton);
        EXPECT_EQ(popup->AnalyticsScreenId(), c.screenId);
        popup->PressButton(0);
        EXPECT_TRUE(screens.Empty());
        // For 503 and -1 the list is filled, so false equals false; for 404 it stays empty, so
        // true equals true.
        EXPECT_EQ(retries.empty(), c.status == 404);
    }
}

// The client finishes a call answered with 402 without asking for the popup, so the count of
// activated screens stays at zero.
TEST_F(FailedRequestsTest, NoPopupForASubscriptionAnswer)
{
    h.SetReply([](const std::string&) { return Reply{402, "pay", {}}; });
    auto task = h.Send("/v1/x");
    ASSERT_TRUE(h.WaitFor(task));
    EXPECT_EQ(screens.created, 0);
}

} // namespace
} // namespace Orvane::Testing
