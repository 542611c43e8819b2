/*
 * Drives the start-up driver with services that finish on command, a loop whose time the tests
 * advance, and recorders for the loading screen and popups. Fixture owns all of these and a parent
 * container; Start hands them to the driver, after which a test completes, fails or stalls single
 * services through their finish source and reads what was recorded. The cases cover progress and
 * closing, the failure paths, dependencies, the time limit with its pause for the user, and
 * disposal.
 */
#include "src/core/startup/ManagersContainerCreator.h"

#include "platform/di/IInitializable.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvane {
namespace {

using Journal = std::vector<std::string>;

// Finishes its start when the test says so; may wait for other services first.
class FakeService : public AsyncInitializationServiceBase {
public:
    std::vector<Platform::Task<bool>> DependentServices() const override { return dependencies; }
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override
    {
        seenToken = token;
        // The base start waits for the dependencies, so a failed one ends the start here, before
        // finish is looked at.
        co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
        Platform::Task<> finished = finish.GetTask();
        co_await finished;
        // Skipped when finish fails or is cancelled, so a test that wants dependants to fail sets
        // the exception on the service as well.
        TrySetInitializationResult(true);
    }

    std::vector<Platform::Task<bool>> dependencies;
    Platform::TaskCompletionSource<> finish;
    Platform::CancellationToken seenToken;
};

// Notes frame numbers as well as values, so tests can check that the close comes exactly one frame
// after the last progress. A frame of -1 means that the call has not come.
class RecordingLoadscreen : public IInitialLoadscreen {
public:
    explicit RecordingLoadscreen(Platform::Loop& loop) : _loop(loop) { }
    void SetProgress(float progress) override
    {
        progressValues.push_back(progress);
        lastProgressFrame = _loop.FrameCount();
    }
    void Close() override { closeFrame = _loop.FrameCount(); }

    std::vector<float> progressValues;
    std::int64_t lastProgressFrame = -1;
    std::int64_t closeFrame = -1;

private:
    Platform::Loop& _loop;
};

// The test, not the exception, decides what counts as unavailable. The button's action is kept but
// not run, as it would reload the application.
class RecordingPopups : public IStartFailurePopups {
public:
    bool IsServiceUnavailable(const std::exception_ptr&) const override { return unavailable; }
    void ShowFailurePopup(std::function<void()> onButton) override
    {
        shown.emplace_back("failure");
        button = std::move(onButton);
    }
    void ShowServiceUnavailablePopup(std::function<void()> onButton) override
    {
        shown.emplace_back("service unavailable");
        button = std::move(onButton);
    }

    bool unavailable = false;
    Journal shown;
    std::function<void()> button;
};

// Stands in the managers container and notes that it was initialised.
struct ManagersProbe : Platform::IInitializable {
    explicit ManagersProbe(Platform::Container&) { }
    void Initialize() override { ++initialised; }
    static inline int initialised = 0;
};

// Members are destroyed in reverse order, so the driver, declared last, goes while the services,
// screen and popups it points to are still alive, and the loop goes after all of them.
struct Fixture {
    explicit Fixture(int serviceCount, ManagersContainerCreator::Settings settings = {}) : driver(settings)
    {
        // The counter is static and would otherwise carry over from an earlier test.
        ManagersProbe::initialised = 0;
        early.Build();
        for (int i = 0; i < serviceCount; ++i)
            services.push_back(std::make_unique<FakeService>());
    }
    void Start()
    {
        std::vector<IAsyncInitializationService*> list;
        list.reserve(services.size());
        for (auto& service : services)
            list.push_back(service.get());
        driver.Initialize(factory, list, loadscreen, popups);
    }

    Platform::Loop loop;
    Platform::Container early;
    // The installer reads throwOnBuild when the driver creates the managers, not when the fixture
    // is made.
    ManagersFacade::Factory factory{early, [](Platform::Container& managers) {
                                        if (throwOnBuild)
                                            throw std::runtime_error("broken managers template");
                                        managers.Bind<ManagersProbe>();
                                    }};
    std::vector<std::unique_ptr<FakeService>> services;
    RecordingLoadscreen loadscreen{loop};
    RecordingPopups popups;
    ManagersContainerCreator driver;
    static inline bool throwOnBuild = false;
};

TEST(ManagersContainerCreator, ProgressRisesInEqualStepsThenTheManagersAreBuilt)
{
    Fixture t(16);
    t.Start();
    ASSERT_EQ(t.loadscreen.progressValues, std::vector<float>{0.0f});
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(t.driver.Managers(), nullptr);
        // Finishes the services in reverse, since progress depends on how many are done and not on
        // which: the first pass ends service 15 and expects 1/16.
        t.services[static_cast<std::size_t>(15 - i)]->finish.TrySetResult();
        EXPECT_FLOAT_EQ(t.loadscreen.progressValues.back(), static_cast<float>(i + 1) / 16.0f);
    }
    ASSERT_NE(t.driver.Managers(), nullptr);
    EXPECT_EQ(ManagersProbe::initialised, 1);
    EXPECT_EQ(t.early.ChildCount(), 1u);
    // The bar is full, but the close waits for the next frame.
    EXPECT_EQ(t.loadscreen.closeFrame, -1);
    t.loop.RunFrames(1);
    EXPECT_EQ(t.loadscreen.closeFrame, t.loadscreen.lastProgressFrame + 1);
    EXPECT_TRUE(t.popups.shown.empty());
}

TEST(ManagersContainerCreator, WithoutServicesProgressIsWholeAndTheCloseComesOneFrameLater)
{
    Fixture t(0);
    t.Start();
    // The step to 0 is left out when there is nothing to wait for.
    EXPECT_EQ(t.loadscreen.progressValues, std::vector<float>{1.0f});
    EXPECT_NE(t.driver.Managers(), nullptr);
    EXPECT_EQ(t.loadscreen.closeFrame, -1);
    t.loop.RunFrames(1);
    EXPECT_EQ(t.loadscreen.closeFrame, t.loadscreen.lastProgressFrame + 1);
}

TEST(ManagersContainerCreator, AnEarlyFailureWaitsForTheOthersThenShowsTheFailurePopup)
{
    Testing::ErrorLines errors;
    Fixture t(3);
    t.Start();
    t.services[1]->finish.TrySetException(std::make_exception_ptr(std::runtime_error("no tags")));
    // Two starts are still open, so the failure stays unreported and the services' token
    // uncancelled however many frames pass.
    t.loop.RunFrames(3);
    EXPECT_EQ(t.loadscreen.closeFrame, -1);
    EXPECT_TRUE(t.popups.shown.empty());
    EXPECT_FALSE(t.services[0]->seenToken.IsCancellationRequested());

    int failedEvents = 0;
    Platform::Subscription failed = t.driver.OnServicesInitializationFailed().Subscribe([&] { ++failedEvents; });
    t.services[0]->finish.TrySetResult();
    // The last open start ends here, and the popup, the event and the cancellation follow within
    // this call.
    t.services[2]->finish.TrySetResult();
    EXPECT_EQ(t.popups.shown, Journal{"failure"});
    EXPECT_EQ(failedEvents, 1);
    EXPECT_EQ(t.driver.Managers(), nullptr);
    EXPECT_EQ(ManagersProbe::initialised, 0);
    EXPECT_TRUE(t.services[0]->seenToken.IsCancellationRequested());
    // The driver logs the failure once, when all starts are done, not when the service fails.
    ASSERT_EQ(errors.All().size(), 1u);
    EXPECT_EQ(errors.All()[0].channel, "ManagersContainerCreator");
    EXPECT_NE(errors.All()[0].message.find("Exception during initialization:\n"), std::string::npos);
    EXPECT_NE(errors.All()[0].message.find("no tags"), std::string::npos);
    t.loop.RunFrames(1);
    // A failed start counts as completed for the bar, so the screen fills and closes in this case
    // too.
    EXPECT_EQ(t.loadscreen.progressValues.back(), 1.0f);
    EXPECT_EQ(t.loadscreen.closeFrame, t.loadscreen.lastProgressFrame + 1);
}

TEST(ManagersContainerCreator, TheFailureDecidesWhichPopupShows)
{
    struct Case {
        bool unavailable;
        bool cancelled;
        const char* popup;
    };
    for (const Case& c :
         {Case{true, false, "service unavailable"}, Case{false, false, "failure"}, Case{false, true, "failure"}}) {
        Fixture t(1);
        t.popups.unavailable = c.unavailable;
        t.Start();
        // A cancelled start is no success either: it reaches the failure path and shows the plain
        // popup.
        if (c.cancelled)
            t.services[0]->finish.TrySetCanceled();
        else
            t.services[0]->finish.TrySetException(std::make_exception_ptr(std::runtime_error("down")));
        EXPECT_EQ(t.popups.shown, Journal{c.popup});
        EXPECT_TRUE(t.popups.button);
    }
}

TEST(ManagersContainerCreator, AFailedDependencyFailsItsDependantsWithTheSameException)
{
    Fixture t(2);
    t.services[1]->dependencies = {t.services[0]->InitializationTask()};
    t.Start();
    const auto failure = std::make_exception_ptr(std::runtime_error("profile"));
    // Failing the completion ends the dependant at once, though its own finish was never set. The
    // popup still waits for the first service's start, which the next line ends.
    t.services[0]->TrySetInitializationException(failure);
    t.services[0]->finish.TrySetException(failure);
    EXPECT_TRUE(t.services[1]->InitializationTask().IsFaulted());
    // Compares the exception pointers, so a copy or a wrapper with the same text would not pass.
    EXPECT_EQ(t.driver.StartTaskOf(*t.services[1]).Exception(), failure);
    EXPECT_EQ(t.popups.shown, Journal{"failure"});
}

TEST(ManagersContainerCreator, AStartThatNeverEndsFailsAfterTheTimeLimitWithItsName)
{
    struct Case {
        ManagersContainerCreator::Settings settings;
        double limitMs;
    };
    // The default of 60 s and a limit of 5 s are each probed 100 ms before and 100 ms after they
    // run out, at 59900 and 60100 ms for the default.
    for (const Case& c : {Case{{}, 60000.0}, Case{{5.0}, 5000.0}}) {
        Testing::ErrorLines errors;
        Fixture t(3, c.settings);
        // The third service is stuck only because the second never ends.
        t.services[2]->dependencies = {t.services[1]->InitializationTask()};
        t.Start();
        t.services[0]->finish.TrySetResult();
        t.loop.Advance(c.limitMs - 100.0);
        EXPECT_TRUE(t.popups.shown.empty());
        t.loop.Advance(200.0);
        EXPECT_EQ(t.popups.shown, Journal{"failure"});
        // The stuck service's own completion fails, and its dependant with it.
        EXPECT_TRUE(t.services[1]->InitializationTask().IsFaulted());
        EXPECT_TRUE(t.driver.StartTaskOf(*t.services[2]).IsFaulted());
        bool named = false;
        for (const auto& line : errors.All())
            named = named || (line.message.find("FakeService") != std::string::npos &&
                              line.message.find("did not finish") != std::string::npos);
        EXPECT_TRUE(named);
        // A start that timed out counts as completed, so the bar still fills.
        EXPECT_EQ(t.loadscreen.progressValues.back(), 1.0f);
    }
}

TEST(ManagersContainerCreator, TimeTheUserTakesCountsAgainstNoService)
{
    Testing::ErrorLines errors;
    Fixture t(3);
    // The second waits for the first; the third works on by itself.
    t.services[1]->dependencies = {t.services[0]->InitializationTask()};
    t.Start();
    t.loop.Advance(20000.0);
    // Only the first service waits for the user, yet the limits of all three stand still.
    std::optional<UserWait> reading(t.services[0]->WaitForUser());
    for (int minute = 0; minute < 5; ++minute)
        t.loop.Advance(60000.0);
    reading.reset();
    // 20 s before the wait and 39 s after it make 59 of the 60 s; the five minutes between are not
    // counted.
    t.loop.Advance(39000.0);
    EXPECT_TRUE(t.popups.shown.empty());
    EXPECT_FALSE(t.driver.IsStartFinished());
    for (auto& service : t.services)
        service->finish.TrySetResult();
    t.loop.Advance(16.0);
    EXPECT_TRUE(t.driver.IsStartFinished());
    EXPECT_TRUE(t.popups.shown.empty());
    EXPECT_NE(t.driver.Managers(), nullptr);
    EXPECT_TRUE(errors.All().empty());
}

TEST(ManagersContainerCreator, AfterTheUserTheLimitRunsOnFromWhereItStood)
{
    Testing::ErrorLines errors;
    Fixture t(3);
    // The first hangs in its own work; the second waits for it; the third for something that never comes.
    Platform::TaskCompletionSource<bool> never;
    t.services[1]->dependencies = {t.services[0]->InitializationTask()};
    t.services[2]->dependencies = {never.GetTask()};
    t.Start();
    t.loop.Advance(30000.0);
    {
        // The wait lasts as long as this object, so the limits run again when the block ends.
        const UserWait reading = t.services[1]->WaitForUser();
        t.loop.Advance(600000.0);
    }
    // 30 s and 29 s make 59 s, just inside the limit; the 2 s that follow bring it to 61 and past
    // it.
    t.loop.Advance(29000.0);
    EXPECT_TRUE(t.popups.shown.empty());
    t.loop.Advance(2000.0);
    EXPECT_EQ(t.popups.shown, Journal{"failure"});
    // The hanging service is named; the dependant fails with its time-out, not one of its own.
    const Platform::Task<> hanging = t.driver.StartTaskOf(*t.services[0]);
    ASSERT_TRUE(hanging.IsFaulted());
    // The first service's time-out ends the second's start through the dependency, so no time-out
    // of its own is raised for the second.
    EXPECT_EQ(t.driver.StartTaskOf(*t.services[1]).Exception(), hanging.Exception());
    int own = 0;
    int waitingForDependencies = 0;
    for (const auto& line : errors.All())
        if (line.message.starts_with("Start service ") &&
            line.message.find("did not finish within 60 s") != std::string::npos)
            ++(line.message.ends_with(", still waiting for the services it depends on") ? waitingForDependencies : own);
    // One line is for the first service, stuck in its own work, and one for the third, which still
    // waits for its dependency. The second adds none.
    EXPECT_EQ(own, 1);
    EXPECT_EQ(waitingForDependencies, 1);
}

TEST(ManagersContainerCreator, AFailingManagersBuildTakesTheFailurePath)
{
    Fixture::throwOnBuild = true;
    Fixture t(1);
    t.Start();
    t.services[0]->finish.TrySetResult();
    // The build has already run inside TrySetResult. The flag is static, so it is cleared before
    // the checks and does not reach later tests.
    Fixture::throwOnBuild = false;
    EXPECT_EQ(t.popups.shown, Journal{"failure"});
    EXPECT_EQ(t.driver.Managers(), nullptr);
    // The half-built child is not kept by the early container.
    EXPECT_EQ(t.early.ChildCount(), 0u);
}

TEST(ManagersContainerCreator, NothingRunsIntoADisposedDriver)
{
    auto t = std::make_unique<Fixture>(2);
    t->Start();
    // Disposed with both starts open. One success, one failure and twice the default time limit
    // then follow, and none may reach the screen, the popups or the factory.
    t->driver.Dispose();
    t->services[0]->finish.TrySetResult();
    t->services[1]->finish.TrySetException(std::make_exception_ptr(std::runtime_error("late")));
    t->loop.Advance(120000.0);
    EXPECT_TRUE(t->popups.shown.empty());
    // Just the 0 set at the start, before the disposal.
    EXPECT_EQ(t->loadscreen.progressValues, std::vector<float>{0.0f});
    EXPECT_EQ(t->loadscreen.closeFrame, -1);
    EXPECT_EQ(t->driver.Managers(), nullptr);
}

} // namespace
} // namespace Orvane
