/*
 * Runs the application's start. Initialize starts the services in order, wraps each start in
 * WithinTimeLimit and hands two copies of the task list to two detached coroutines. RunStart waits
 * for all of them, then builds the managers through the factory or goes to Fail;
 * UpdateLoadscreenProgress turns completions into progress and closes the screen a frame after the
 * bar is full. Three token sources split the shutdown: one goes to the services, one ends the time
 * limits, and one marks the driver's own life, which the coroutines check after a wait before they
 * touch members.
 */
#include "src/core/startup/ManagersContainerCreator.h"

#include "platform/di/TypeName.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/ListPool.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/OperationCanceledException.h"
#include "src/core/logging/Vessik.h"
#include "src/core/startup/ApplicationHelper.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orvane {

namespace {

using TaskList = Platform::ListPool<Platform::Task<>>;

// An exception_ptr can only be read by rethrowing it, so the failure is thrown again here and
// caught by type. It must not be null.
std::string FullText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return Platform::TypeName(typeid(exception)) + ": " + exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

bool IsDone(const Platform::Task<>& task)
{
    return task.IsCompleted();
}

std::string Seconds(double seconds)
{
    std::string text = std::to_string(seconds);
    // to_string writes six decimals: 60 gives "60.000000", which loses its zeros and then its dot
    // to become "60", while 2.5 ends as "2.5".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

double RealtimeMs()
{
    const Platform::Loop* loop = Platform::Loop::Current();
    return loop ? loop->RealtimeSinceStartup() * 1000.0 : 0.0;
}

// The start task of one service, failed by the driver when it takes longer than the limit:
// its own completion fails too, so its dependants stop waiting as well. The time the start
// waits for the user (on any service) is not counted.
Platform::Task<> WithinTimeLimit(Platform::Task<> start, AsyncInitializationServiceBase* service, std::string name,
                                 double seconds, std::shared_ptr<StartUserWaits> userWaits,
                                 Platform::CancellationToken limits, Platform::CancellationToken alive)
{
    // The budget still left. Only stretches in which nobody waits for the user are taken from it.
    double leftMs = seconds * 1000.0;
    bool timedOut = false;
    while (!start.IsCompleted() && !timedOut) {
        std::vector<Platform::Task<>> race;
        race.reserve(3);
        race.push_back(start);
        // Wakes the race when the user waits change, so the next pass picks its branch anew.
        race.push_back(userWaits->NextChange());
        // No delay takes part while someone waits for the user, so leftMs stays as it is.
        if (userWaits->IsAnyWaiting()) {
            Platform::Task<std::size_t> resumed = Platform::WhenAny(std::move(race));
            co_await resumed;
        } else {
            Platform::CancellationTokenSource stretch =
                Platform::CancellationTokenSource::CreateLinkedTokenSource(limits, alive);
            const double since = RealtimeMs();
            Platform::Task<> limit = Platform::Delay(leftMs, stretch.Token(), Platform::DelayType::Realtime);
            race.push_back(limit);
            Platform::Task<std::size_t> first = Platform::WhenAny(std::move(race));
            co_await first;
            // A delay that was cancelled does not count as a time-out, only one that ran to its
            // end.
            timedOut = limit.IsCompletedSuccessfully();
            stretch.Cancel();
            // With a 60 s limit, a user wait that begins after 20 s leaves 40000 ms for the next
            // stretch.
            leftMs -= RealtimeMs() - since;
        }
        if (alive.IsCancellationRequested() || limits.IsCancellationRequested())
            break;
    }
    if (alive.IsCancellationRequested())
        throw Platform::OperationCanceledException();
    // The start may have finished just as the delay ran out; it then keeps its own outcome.
    if (timedOut && !start.IsCompleted()) {
        std::string message = "Start service " + name + " did not finish within " + Seconds(seconds) + " s";
        if (service && service->IsWaitingForDependencies())
            message += ", still waiting for the services it depends on";
        Vessik::LogError(message, ManagersContainerCreator::LogChannel);
        std::exception_ptr failure = std::make_exception_ptr(StartTimeoutException(message));
        // Dependants wait on the service's own completion, not on this task, so that must fail
        // too. They receive the same exception object.
        if (service)
            service->TrySetInitializationException(failure);
        std::rethrow_exception(failure);
    }
    // Passes on the start's own result or exception. When only the limits were cancelled, this
    // wait has no time limit.
    co_await start;
}

} // namespace

ManagersContainerCreator::ManagersContainerCreator() : ManagersContainerCreator(Settings{}) { }

ManagersContainerCreator::~ManagersContainerCreator()
{
    Dispose();
}

void ManagersContainerCreator::Dispose()
{
    // The lifetime goes first: a coroutine resumed by the later cancellations then already sees
    // the driver as gone and leaves its members alone.
    _lifetime.Cancel();
    _timeLimits.Cancel();
    _cancellationSource.Cancel();
}

void ManagersContainerCreator::Initialize(ManagersFacade::Factory& factory,
                                          std::vector<IAsyncInitializationService*> asyncServices,
                                          IInitialLoadscreen& initialLoadScreen, IStartFailurePopups& popups)
{
    // The factory, screen and popups are borrowed and must outlive the start.
    _factory = &factory;
    _initialLoadscreen = &initialLoadScreen;
    _popups = &popups;
    const Platform::CancellationToken token = _cancellationSource.Token();
    std::vector<Platform::Task<>> tasks = TaskList::Get();
    tasks.reserve(asyncServices.size());
    _services.reserve(asyncServices.size());
    _startTasks.reserve(asyncServices.size());
    for (IAsyncInitializationService* service : asyncServices) {
        auto* base = dynamic_cast<AsyncInitializationServiceBase*>(service);
        if (base)
            base->JoinStart(_userWaits);
        Platform::Task<> start;
        try {
            start = service->StartInitializationAsync(token);
        } catch (...) {
            // A start that throws before it returns a task becomes a failed task, so the remaining
            // services still start and the failure takes the usual path.
            start = Platform::Task<>::FromException(std::current_exception());
        }
        Platform::Task<> bounded =
            WithinTimeLimit(std::move(start), base, Platform::TypeName(typeid(*service)),
                            _settings.startServiceTimeoutSeconds, _userWaits, _timeLimits.Token(), _lifetime.Token());
        // StartTaskOf relies on a service and its task having the same index in both lists.
        _services.push_back(service);
        _startTasks.push_back(bounded);
        tasks.push_back(std::move(bounded));
    }
    // The progress coroutine erases from its list as tasks finish, so it needs one of its own.
    std::vector<Platform::Task<>> progressTasks = TaskList::Get();
    progressTasks.assign(tasks.begin(), tasks.end());
    UpdateLoadscreenProgress(std::move(progressTasks), _lifetime.Token()).Forget();
    RunStart(std::move(tasks), _lifetime.Token()).Forget();
}

std::size_t ManagersContainerCreator::PendingStarts() const
{
    return static_cast<std::size_t>(std::count_if(_startTasks.begin(), _startTasks.end(),
                                                  [](const Platform::Task<>& task) { return !task.IsCompleted(); }));
}

Platform::Task<> ManagersContainerCreator::StartTaskOf(const IAsyncInitializationService& service) const
{
    for (std::size_t i = 0; i < _services.size(); ++i)
        if (_services[i] == &service)
            return _startTasks[i];
    return {};
}

Platform::Task<> ManagersContainerCreator::RunStart(std::vector<Platform::Task<>> tasks,
                                                    Platform::CancellationToken alive)
{
    std::exception_ptr failure;
    try {
        // One early failure does not cut this short; the outcome is decided when the last start
        // has ended.
        Platform::Task<> all = Platform::WhenAll(tasks);
        co_await all;
    } catch (...) {
        failure = std::current_exception();
    }
    TaskList::Release(tasks);
    // The driver may be destroyed by now, so up to here only the parameters and locals are used.
    if (alive.IsCancellationRequested())
        co_return;
    _timeLimits.Cancel();
    _startFinished = true;
    if (!failure) {
        try {
            _managers = &_factory->Create();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        Fail(failure);
}

Platform::Task<> ManagersContainerCreator::UpdateLoadscreenProgress(std::vector<Platform::Task<>> tasks,
                                                                    Platform::CancellationToken alive)
{
    const std::size_t total = tasks.size();
    // Without services there is nothing to divide by, and the bar goes straight to 1.
    if (total > 0) {
        _initialLoadscreen->SetProgress(0.0f);
        while (!tasks.empty()) {
            Platform::Task<std::size_t> any = Platform::WhenAny(tasks);
            co_await any;
            if (alive.IsCancellationRequested()) {
                TaskList::Release(tasks);
                co_return;
            }
            // Several tasks may have finished by the time this resumes, so progress is worked out
            // from what is left: 13 of 16 left gives 3/16, or 0.1875.
            std::erase_if(tasks, IsDone);
            _initialLoadscreen->SetProgress(static_cast<float>(total - tasks.size()) / static_cast<float>(total));
        }
    }
    TaskList::Release(tasks);
    _initialLoadscreen->SetProgress(1.0f);
    bool frameWaited = false;
    try {
        Platform::Task<> frame = Platform::NextFrame(alive);
        co_await frame;
        frameWaited = true;
    } catch (const Platform::OperationCanceledException&) {
    }
    if (frameWaited && !alive.IsCancellationRequested())
        _initialLoadscreen->Close();
}

void ManagersContainerCreator::Fail(const std::exception_ptr& failure)
{
    // Tells the services to stop before the popup offers the reload.
    _cancellationSource.Cancel();
    Vessik::LogError("Exception during initialization:\n" + FullText(failure), LogChannel);
    if (_popups && _popups->IsServiceUnavailable(failure))
        ShowServiceUnavailablePopup();
    else
        ShowFailurePopup();
    _onServicesInitializationFailed.Invoke();
}

void ManagersContainerCreator::ShowFailurePopup()
{
    // Callable before Initialize, when no popups are set; it then does nothing.
    if (_popups)
        _popups->ShowFailurePopup([] { ApplicationHelper::ReloadApp(); });
}

void ManagersContainerCreator::ShowServiceUnavailablePopup()
{
    if (_popups)
        _popups->ShowServiceUnavailablePopup([] { ApplicationHelper::ReloadApp(); });
}

void ManagersContainerCreator::Reload()
{
    ApplicationHelper::ReloadApp();
}

} // namespace Orvane
