#include "src/core/logging/LogsController.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "src/core/logging/Vessik.h"

namespace Orvane::Logging {

namespace {

// Every entry goes through the queue; one thread at a time (the "sender") empties it while
// the crash reporter is ready, with the lock released around each report. So an entry that
// arrives while the queue is handed over is neither stranded nor sent ahead of older ones,
// and no lock is held while the crash reporter or the engine log run.
struct ForwardingState {
    std::mutex lock;
    std::deque<LogData> logsAndExceptionsCache;
    std::atomic<bool> isInitialized{false};
    std::shared_ptr<Platform::Sdk::ICrashReporter> crashReporter;
    std::size_t dropped = 0;
    bool sending = false;
    bool hooked = false;
    Platform::Subscription engineLogHook;
    Platform::Subscription loggerHook;
};

ForwardingState& State()
{
    // Never destroyed: worker threads may still log while statics are torn down.
    static auto* state = new ForwardingState();
    return *state;
}

void Enqueue(ForwardingState& state, LogData entry)
{
    // Bounded for the case that the SDK never becomes ready; the newest entries matter most.
    while (state.logsAndExceptionsCache.size() >= LogsController::MaxCachedEntries) {
        state.logsAndExceptionsCache.pop_front();
        ++state.dropped;
    }
    state.logsAndExceptionsCache.push_back(std::move(entry));
}

void Send(Platform::Sdk::ICrashReporter& crashReporter, const LogData& entry)
{
    try {
        if (entry.exception)
            crashReporter.RecordException(QuilloraException::TypeName, entry.exception->what(),
                                          entry.exception->StackTrace());
        else if (entry.message && !entry.message->empty())
            crashReporter.Log(*entry.message);
    } catch (...) {
        // Reporting must never fail the code that logged.
    }
}

} // namespace

void LogsController::StaticInitialize()
{
    auto& state = State();
    {
        std::lock_guard guard(state.lock);
        if (state.hooked)
            return;
        state.hooked = true;
    }
    Platform::EngineLog::SetStackTraceLogType(Platform::LogType::Log, Platform::StackTraceLogType::None);
    Platform::EngineLog::SetStackTraceLogType(Platform::LogType::Warning, Platform::StackTraceLogType::None);
    Platform::EngineLog::SetStackTraceLogType(Platform::LogType::Error, Platform::StackTraceLogType::ScriptOnly);
    auto engineLogHook = Platform::EngineLog::AddCallback(&LogsController::LogHandler);
    auto loggerHook = Vessik::SubscribeLogMessageReceived(&LogsController::LogError);
    std::lock_guard guard(state.lock);
    state.engineLogHook = std::move(engineLogHook);
    state.loggerHook = std::move(loggerHook);
}

void LogsController::OnCrashReporterReady(std::shared_ptr<Platform::Sdk::ICrashReporter> crashReporter)
{
    auto& state = State();
    {
        std::lock_guard guard(state.lock);
        state.crashReporter = std::move(crashReporter);
        state.isInitialized.store(state.crashReporter != nullptr, std::memory_order_release);
    }
    ProcessCache();
}

Platform::Task<> LogsController::InitializeAsync(Platform::Task<bool> initializationTask,
                                                 std::shared_ptr<Platform::Sdk::ICrashReporter> crashReporter)
{
    // Ready also when the SDK reports itself unusable (false); a failure propagates.
    co_await initializationTask;
    OnCrashReporterReady(std::move(crashReporter));
}

void LogsController::Dispose()
{
    Shutdown();
}

void LogsController::Shutdown()
{
    auto& state = State();
    Platform::Subscription engineLogHook;
    Platform::Subscription loggerHook;
    {
        std::lock_guard guard(state.lock);
        engineLogHook = std::move(state.engineLogHook);
        loggerHook = std::move(state.loggerHook);
        state.hooked = false;
        state.isInitialized.store(false, std::memory_order_release);
        state.crashReporter.reset();
        state.logsAndExceptionsCache.clear();
        state.dropped = 0;
    }
    // Unhooked outside the lock: the engine log may be waiting for its callback to return.
    engineLogHook.Reset();
    loggerHook.Reset();
}

void LogsController::LogHandler(const std::string& condition, const Platform::StackTrace& stackTrace,
                                Platform::LogType type)
{
    if (type != Platform::LogType::Error && type != Platform::LogType::Assert && type != Platform::LogType::Exception)
        return;
    Forward({std::nullopt, std::make_shared<const QuilloraException>(condition, stackTrace)});
}

void LogsController::LogError(Platform::LogType type, const std::string& message, const std::string& channel)
{
    if (type != Platform::LogType::Error)
        return;
    std::string line;
    line.reserve(channel.size() + message.size() + 3);
    line.append("[").append(channel).append("] ").append(message);
    Forward({std::move(line), nullptr});
}

void LogsController::Forward(LogData entry)
{
    if (!entry.message && !entry.exception)
        return;
    auto& state = State();
    {
        std::lock_guard guard(state.lock);
        Enqueue(state, std::move(entry));
    }
    ProcessCache();
}

void LogsController::RegisterInCache(std::optional<std::string> message,
                                     std::shared_ptr<const QuilloraException> exception)
{
    if (!message && !exception)
        return;
    auto& state = State();
    std::lock_guard guard(state.lock);
    Enqueue(state, {std::move(message), std::move(exception)});
}

void LogsController::ProcessCache()
{
    auto& state = State();
    std::unique_lock guard(state.lock);
    // Another thread (or an outer call on this one) is already sending and will take what
    // was just queued before it stops.
    if (state.sending)
        return;
    state.sending = true;
    while (state.isInitialized.load(std::memory_order_acquire) && state.crashReporter &&
           !state.logsAndExceptionsCache.empty()) {
        LogData entry = std::move(state.logsAndExceptionsCache.front());
        state.logsAndExceptionsCache.pop_front();
        auto crashReporter = state.crashReporter;
        guard.unlock();
        Send(*crashReporter, entry);
        guard.lock();
    }
    state.sending = false;
}

bool LogsController::IsInitialized()
{
    return State().isInitialized.load(std::memory_order_acquire);
}

std::vector<LogData> LogsController::CachedEntries()
{
    auto& state = State();
    std::lock_guard guard(state.lock);
    return {state.logsAndExceptionsCache.begin(), state.logsAndExceptionsCache.end()};
}

std::size_t LogsController::DroppedEntriesCount()
{
    auto& state = State();
    std::lock_guard guard(state.lock);
    return state.dropped;
}

} // namespace Orvane::Logging
