/*
 * Exercises the dependency wait with completion sources that the tests finish by hand. A small
 * service derived from the base records whether its own work ran, and the tests compare its start
 * task with its own completion. They cover success, failure along a chain, cancellation from
 * either side, and destruction in the middle of a wait.
 */
#include "src/core/startup/AsyncInitializationServiceBase.h"

#include "platform/runtime/Loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Orvane;
using Platform::Task;

namespace {

// Does its own work right after the base wait, as real overrides must. If the base throws,
// ownWorkRan stays false and no result is set here.
class Service : public AsyncInitializationServiceBase {
public:
    explicit Service(std::vector<Task<bool>> dependencies = {}) : _dependencies(std::move(dependencies)) { }
    std::vector<Task<bool>> DependentServices() const override { return _dependencies; }

    Task<> StartInitializationAsync(Platform::CancellationToken token) override
    {
        co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
        ownWorkRan = true;
        TrySetInitializationResult(true);
    }

    bool ownWorkRan = false;

private:
    std::vector<Task<bool>> _dependencies;
};

// Rethrows to reach the message; the pointer must not be null, and an exception not derived from
// std::exception passes through to the caller.
std::string MessageOf(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    }
}

} // namespace

TEST(AsyncInitializationServiceBase, WithoutDependenciesStartsAtOnce)
{
    Platform::Loop loop;
    Service service;
    EXPECT_FALSE(service.IsInitializationCompleted());
    Task<> start = service.StartInitializationAsync({});
    EXPECT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(service.ownWorkRan);
    EXPECT_TRUE(service.InitializationTask().GetResult());
}

TEST(AsyncInitializationServiceBase, WaitsForEveryDependency)
{
    Platform::Loop loop;
    Platform::TaskCompletionSource<bool> first, second;
    Service service({first.GetTask(), second.GetTask()});
    Task<> start = service.StartInitializationAsync({});
    first.TrySetResult(true);
    // One of two dependencies is done, so the start must still be pending.
    EXPECT_FALSE(start.IsCompleted());
    EXPECT_FALSE(service.ownWorkRan);
    // A dependency's own result value does not matter, only that it completed.
    second.TrySetResult(false);
    EXPECT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_TRUE(service.ownWorkRan);
}

TEST(AsyncInitializationServiceBase, FailedDependencyFailsTheWholeChainWithTheSameException)
{
    Platform::Loop loop;
    Service root;
    Platform::TaskCompletionSource<bool> other;
    // Builds a chain: leaf waits for middle, and middle waits for both root and a source the test
    // controls.
    Service middle({other.GetTask(), root.InitializationTask()});
    Service leaf({middle.InitializationTask()});
    Task<> middleStart = middle.StartInitializationAsync({});
    Task<> leafStart = leaf.StartInitializationAsync({});

    auto failure = std::make_exception_ptr(std::runtime_error("consent failed"));
    root.TrySetInitializationException(failure);
    EXPECT_FALSE(middleStart.IsCompleted()) << "waits until every dependency completed";
    // Releases middle's wait. Middle stores root's exception in its own completion, which in turn
    // fails leaf with the same exception pointer.
    other.TrySetResult(true);

    for (const Service* s : {&middle, &leaf}) {
        ASSERT_TRUE(s->InitializationTask().IsFaulted());
        EXPECT_EQ(s->InitializationTask().Exception(), failure);
        EXPECT_FALSE(s->ownWorkRan);
    }
    for (const Task<>& t : {middleStart, leafStart}) {
        ASSERT_TRUE(t.IsFaulted());
        EXPECT_EQ(MessageOf(t.Exception()), "consent failed");
    }
}

TEST(AsyncInitializationServiceBase, CancelledDependencyFailsOwnCompletion)
{
    Platform::Loop loop;
    Platform::TaskCompletionSource<bool> dependency;
    Service service({dependency.GetTask()});
    Task<> start = service.StartInitializationAsync({});
    dependency.TrySetCanceled();
    EXPECT_TRUE(start.IsCompleted());
    EXPECT_FALSE(start.IsCompletedSuccessfully());
    // The cancellation surfaces as an exception at the base's co_await and is stored, so the own
    // completion is finished but holds no result.
    EXPECT_TRUE(service.IsInitializationCompleted());
    EXPECT_FALSE(service.InitializationTask().IsCompletedSuccessfully());
}

TEST(AsyncInitializationServiceBase, CancelledTokenSkipsTheWaitForDependencies)
{
    Platform::Loop loop;
    Platform::TaskCompletionSource<bool> never;
    Service service({never.GetTask()});
    Platform::CancellationTokenSource cts;
    cts.Cancel();
    Task<> start = service.StartInitializationAsync(cts.Token());
    // The dependency never ends, so only the early return can finish this start. That return is a
    // normal one, so the start counts as successful, not cancelled.
    EXPECT_TRUE(start.IsCompletedSuccessfully());
}

TEST(AsyncInitializationServiceBase, OwnCompletionIsSetOnlyOnce)
{
    Service service;
    EXPECT_TRUE(service.TrySetInitializationResult(false));
    // The first call wins even though it stored false; later results and exceptions are refused
    // and leave the value alone.
    EXPECT_FALSE(service.TrySetInitializationResult(true));
    EXPECT_FALSE(service.TrySetInitializationException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_TRUE(service.IsInitializationCompleted());
    EXPECT_FALSE(service.InitializationTask().GetResult());
}

TEST(AsyncInitializationServiceBase, AServiceDestroyedWhileWaitingIsNeverTouchedWhenItsDependencyEnds)
{
    Platform::Loop loop;
    for (bool failDependency : {false, true}) {
        Platform::TaskCompletionSource<bool> dependency;
        auto service = std::make_unique<Service>(std::vector<Task<bool>>{dependency.GetTask()});
        Task<> start = service->StartInitializationAsync({});
        // The destructor cancels the lifetime token while the coroutine is still suspended on the
        // dependency.
        service.reset();
        if (failDependency)
            dependency.TrySetException(std::make_exception_ptr(std::runtime_error("gone")));
        else
            dependency.TrySetResult(true);
        loop.RunFrames(1);
        // Both endings give the same outcome: a failure is caught into a local and then replaced
        // by the cancellation.
        EXPECT_TRUE(start.IsCanceled());
    }
}
