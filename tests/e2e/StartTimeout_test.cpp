/*
 * These tests check how the time limit of the start services relates to the terms popup. Time
 * spent with the terms open does not count, while a service that hangs after they are accepted
 * fails the start and is named in the log. Start returns while the popup is still to come, so a
 * test can move the loop's clock with the terms open, accept them, and then follow the start tasks
 * to their end.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/backend/resources/TagsData.h"
#include "src/engagement/AttController.h"
#include "src/engagement/CmpManager.h"
#include "src/engagement/GdprController.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/UniversalPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

constexpr const char* TagsPath = "/api/v1/tags";

class StartTimeoutTest : public E2eTest {
protected:
    // The body keys of the popups on the start-up stack.
    std::vector<std::string> StartPopupBodies()
    {
        // Screens of other kinds on the stack are skipped, so an empty result means that no
        // UniversalPopup is left, not that the stack is empty.
        std::vector<std::string> bodies;
        for (BaseScreen* screen : run->Get<EarlyScreenManager>().Screens())
            if (auto* popup = dynamic_cast<UniversalPopup*>(screen))
                bodies.push_back(popup->BodyKey());
        return bodies;
    }
};

TEST_F(StartTimeoutTest, ANewUserMayReadTheTermsForMinutesAndTheStartStillEndsOnTheFirstScreen)
{
    AppStart& app = Start();
    ASSERT_TRUE(app.WaitUntil([&] { return app.TermsPopup() != nullptr; }));
    // Five minutes with the terms open, far beyond any start service's time limit.
    for (int minute = 0; minute < 5; ++minute)
        app.loop.Advance(60000.0);
    // Five steps of 60000 ms make 300 s, five times the 60 s limit named in the other test's
    // messages. The tasks below must still be pending: a service that had timed out would count as
    // completed.
    ASSERT_NE(app.TermsPopup(), nullptr);
    EXPECT_FALSE(app.Driver().IsStartFinished());
    EXPECT_FALSE(app.StartTaskOf<Analytics::AttController>().IsCompleted());
    EXPECT_FALSE(app.StartTaskOf<Analytics::CmpManager>().IsCompleted());
    EXPECT_FALSE(app.StartTaskOf<Login::AuthService>().IsCompleted());

    ASSERT_TRUE(app.AcceptTerms());
    ASSERT_TRUE(app.WaitForStart());
    if (auto token = app.Auth().Token())
        Secret(*token);
    // A finished start alone would not show that no limit struck on the way, so the log is
    // searched for each service's time-out message.
    for (const char* service : {"GdprController", "AttController", "CmpManager", "AuthService"})
        EXPECT_TRUE(log.EntriesWith(std::string(service) + " did not finish").empty()) << service;
    EXPECT_TRUE(app.StartTaskOf<Analytics::GdprController>().IsCompletedSuccessfully());
    EXPECT_TRUE(app.StartTaskOf<Login::AuthService>().IsCompletedSuccessfully());
    ASSERT_TRUE(app.WaitUntil([&] { return Startup::IsFirstScreenShown(&app.Early()); }));
    // The long wait must not have led to a reload, which would load the scene a second time.
    EXPECT_EQ(app.SceneLoads(), 1);
    EXPECT_TRUE(StartPopupBodies().empty());
}

TEST_F(StartTimeoutTest, AServiceThatHangsAfterTheTermsTimesOutAndIsNamed)
{
    // The tags call hangs at the back end longer than the start may take.
    backEnd.AddFault({{"path", TagsPath}, {"delay_ms", 60000}, {"times", 1}});
    AppStart& app = Start();
    ASSERT_TRUE(app.WaitUntil([&] { return app.TermsPopup() != nullptr; }));
    // The time with the terms open is the user's, not the hanging service's.
    app.loop.Advance(120000.0);
    // The 120 s that passed are twice the limit, so a task that is still pending shows that its
    // time had not begun to run.
    EXPECT_FALSE(app.StartTaskOf<Protocol::TagsData>().IsCompleted());
    ASSERT_TRUE(app.AcceptTerms());
    // Once a single start is pending, the others are done, and moving the clock can time out
    // nothing but the tags.
    ASSERT_TRUE(app.WaitUntil([&] { return app.Driver().PendingStarts() == 1; }));
    if (auto token = app.Auth().Token())
        Secret(*token);
    EXPECT_FALSE(app.Driver().IsStartFinished());

    // The limit is in seconds and Advance takes milliseconds: 60 becomes 60000. WaitForStart then
    // succeeds although a service failed, since it reports the end of the start, not its success.
    app.loop.Advance(ManagersContainerCreator::DefaultStartServiceTimeoutSeconds * 1000.0);
    ASSERT_TRUE(app.WaitForStart());
    const Platform::Task<> tags = app.StartTaskOf<Protocol::TagsData>();
    ASSERT_TRUE(tags.IsFaulted());
    // The task keeps its failure as an exception pointer, which has to be thrown again before its
    // type can be told. The last handler turns any other type into a test failure.
    try {
        std::rethrow_exception(tags.Exception());
    } catch (const StartTimeoutException& timeout) {
        EXPECT_NE(std::string(timeout.what()).find("TagsData did not finish within 60 s"), std::string::npos);
    } catch (...) {
        ADD_FAILURE() << "the tags start did not fail with a time-out";
    }
    EXPECT_EQ(log.EntriesWith("TagsData did not finish within 60 s").size(), 2u);
    // The shorter text matches the time-out of any service. As it finds the same 2 entries as the
    // full tags message, no other service can have logged one.
    EXPECT_EQ(log.EntriesWith("did not finish").size(), 2u) << "only the hanging service timed out";
    // After a failed start there is no managers container, so code that runs at this point has to
    // do without it.
    EXPECT_EQ(app.Managers(), nullptr);
    // The start failure popup follows, with its reload button.
    EXPECT_EQ(StartPopupBodies(), std::vector<std::string>{"no_connection_popup"});
}

} // namespace
} // namespace Orvane::E2e
