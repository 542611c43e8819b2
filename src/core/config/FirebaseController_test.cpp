/*
 * Drives the controller against a fake SDK whose dependency check can answer at once, wait, report
 * an unusable status or throw. The tests follow one start through the completion, the ready flag
 * and OnReady, then repeat it to see what a reload changes. Others send consent events before and
 * after Dispose, and let a pending check end once its controller has been destroyed.
 */
#include "src/core/config/FirebaseController.h"

#include "src/core/config/ConfigServices_testsupport.h"
#include "src/engagement/ICmpManager.h"

#include <gtest/gtest.h>

using namespace Orvane;
using namespace Orvane::Config;
using namespace Orvane::Config::Testing;
using Platform::Sdk::ConsentStatus;
using Platform::Sdk::ConsentType;

namespace {

// The controller holds a reference to the SDK, so sdk is declared before it and, with members
// destroyed in reverse order, outlives it.
class FirebaseControllerTest : public ::testing::Test {
protected:
    Platform::Task<> Start() { return controller.StartInitializationAsync(source.Token()); }

    Platform::Loop loop{Platform::ClockMode::Manual};
    FakeAppServices sdk;
    FirebaseController controller{sdk};
    Platform::CancellationTokenSource source;
};

} // namespace

TEST_F(FirebaseControllerTest, UsableSdkCompletesTrueThenRaisesOnReady)
{
    // Holding the answer back keeps the start suspended, so the test can look at it before and
    // after the check.
    sdk.answerAtOnce = false;
    bool readyWhenRaised = false;
    int raised = 0;
    auto subscription = controller.OnReady.Subscribe([&] {
        ++raised;
        // Sampled inside the handler, since checks made after the start could not tell whether the
        // flag and completion were set before the event or after it.
        readyWhenRaised = controller.IsReady() && controller.InitializationTask().IsCompleted();
    });
    Platform::Task<> start = Start();
    EXPECT_FALSE(start.IsCompleted()) << "the start waits for the dependency check";
    sdk.Answer();
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(controller.InitializationTask().GetResult());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(readyWhenRaised);
    EXPECT_TRUE(sdk.crashReporter.uncaughtAsFatal);
    EXPECT_EQ(controller.FirebaseApp(), &sdk);

    // A reload: the check does not run again.
    EXPECT_TRUE(Start().IsCompletedSuccessfully());
    EXPECT_EQ(sdk.checks, 1);
}

TEST_F(FirebaseControllerTest, UnusableSdkCompletesFalseWithItsLine)
{
    sdk.status = Platform::Sdk::DependencyStatus::UnavailableUpdaterequired;
    ErrorLines errors;
    int raised = 0;
    auto subscription = controller.OnReady.Subscribe([&] { ++raised; });
    // An unusable SDK is a normal outcome: the start itself succeeds and only the completion's
    // result is false.
    EXPECT_TRUE(Start().IsCompletedSuccessfully());
    EXPECT_FALSE(controller.InitializationTask().GetResult());
    EXPECT_FALSE(controller.IsReady());
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(sdk.crashReporter.uncaughtAsFatal);
    EXPECT_EQ(errors.On("FirebaseController"),
              std::vector<std::string>{"Could not resolve all Firebase dependencies: UnavailableUpdaterequired"});

    // A reload checks again; a success now makes the SDK ready, the completion keeps false.
    sdk.status = Platform::Sdk::DependencyStatus::Available;
    // The ready flag is still false, so this start passes the early return and checks again. The
    // completion was settled as false by the first start, and a later try to set it changes
    // nothing; IsReady() and the completion's result therefore differ from here on.
    EXPECT_TRUE(Start().IsCompletedSuccessfully());
    EXPECT_TRUE(controller.IsReady());
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(controller.InitializationTask().GetResult());
}

TEST_F(FirebaseControllerTest, FailingCheckFailsTheStart)
{
    sdk.checkThrows = true;
    Platform::Task<> start = Start();
    // The thrown error is caught in the check and stored in the completion; the start awaits that
    // completion, so both tasks end up faulted.
    EXPECT_TRUE(start.IsFaulted());
    EXPECT_TRUE(controller.InitializationTask().IsFaulted());
}

TEST_F(FirebaseControllerTest, ConsentChoicesReachTheSdkFromInitializeToDispose)
{
    controller.Initialize();
    auto& event = Analytics::ICmpManager::OnConsentStatusUpdated();
    // personalizedAds, analytics, adStorage, adUserData
    event.Invoke(true, false, false, true);
    event.Invoke(false, true, true, false);
    controller.Dispose();
    // Sent after Dispose, so it must add no third map to the expected two.
    event.Invoke(true, true, true, true);

    using Map = std::map<ConsentType, ConsentStatus>;
    // The arguments and the map use different orders. The first call (true, false, false, true)
    // grants personalised ads and ad user data and denies the two storage types; the second call
    // is its exact opposite.
    const std::vector<Map> expected{
        {{ConsentType::AdStorage, ConsentStatus::Denied},
         {ConsentType::AnalyticsStorage, ConsentStatus::Denied},
         {ConsentType::AdUserData, ConsentStatus::Granted},
         {ConsentType::AdPersonalization, ConsentStatus::Granted}},
        {{ConsentType::AdStorage, ConsentStatus::Granted},
         {ConsentType::AnalyticsStorage, ConsentStatus::Granted},
         {ConsentType::AdUserData, ConsentStatus::Denied},
         {ConsentType::AdPersonalization, ConsentStatus::Denied}},
    };
    EXPECT_EQ(sdk.analytics.consents, expected);
}

TEST_F(FirebaseControllerTest, ACheckAnsweringAfterTheControllerIsGoneTouchesNothing)
{
    // Quitting while the start waits (the terms popup open): the SDK ends its check only when
    // it is torn down itself, after the controller.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the check fails" : "the check answers");
        FakeAppServices lateSdk;
        lateSdk.answerAtOnce = false;
        auto gone = std::make_unique<FirebaseController>(lateSdk);
        Platform::CancellationTokenSource cancel;
        Platform::Task<> start = gone->StartInitializationAsync(cancel.Token());
        ASSERT_FALSE(start.IsCompleted());
        // Destroys the controller while its check is still suspended; the fake SDK lives on and
        // ends the check afterwards.
        gone.reset();
        if (fails)
            lateSdk.pending.TrySetException(std::make_exception_ptr(std::runtime_error("torn down")));
        else
            lateSdk.Answer();
        // In the answering pass, a check that ran on past its lifetime test would have set this
        // flag. In the failing pass the point is that the exception path leaves the destroyed
        // completion alone.
        EXPECT_FALSE(lateSdk.crashReporter.uncaughtAsFatal);
    }
}
