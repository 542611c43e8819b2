#include "platform/runtime/EngineLog.h"

#include "platform/runtime/LogText.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// A registered callback. `running` counts the threads inside it, so that removal can wait for
// them: after Reset() returns, no thread still runs a callback whose owner may be gone.
struct CallbackEntry {
    explicit CallbackEntry(EngineLog::Callback fn) : callback(std::move(fn)) { }
    EngineLog::Callback callback;
    std::atomic<int> running{0};
    std::atomic<bool> removed{false};
};

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<CallbackEntry>>> callbacks;
    std::uint64_t nextId = 1;
    // Indexed by LogType; capturing a trace costs, so info and warnings go without.
    std::array<std::atomic<StackTraceLogType>, 5> stackTraces{StackTraceLogType::ScriptOnly,
                                                              StackTraceLogType::ScriptOnly, StackTraceLogType::None,
                                                              StackTraceLogType::None, StackTraceLogType::ScriptOnly};
    std::atomic<bool> verbose{false};
    std::atomic<bool> sinkEnabled{true};
};

LogState& State()
{
    static LogState* state = new LogState(); // outlives threads that log at exit
    return *state;
}

thread_local bool t_inCallback = false;
// The entry this thread is running, so that a callback may remove itself without waiting on itself.
thread_local const CallbackEntry* t_runningEntry = nullptr;

const char* TypeName(LogType type)
{
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    return "Log";
}

} // namespace

void EngineLog::Write(LogType type, std::string_view message)
{
    LogState& state = State();
    std::string text(message);
    // Only the frames: symbolising costs tens of microseconds and is left to whoever reads them.
    const StackTrace stackTrace = StackTrace::Capture(GetStackTraceLogType(type));

    if (state.sinkEnabled.load(std::memory_order_relaxed) &&
        (type != LogType::Log || state.verbose.load(std::memory_order_relaxed))) {
        std::fprintf(stderr, "[%s] %s\n", TypeName(type), text.c_str());
    }

    if (t_inCallback)
        return;
    std::vector<std::shared_ptr<CallbackEntry>> entries;
    {
        std::lock_guard lock(state.mutex);
        entries.reserve(state.callbacks.size());
        for (auto& entry : state.callbacks)
            entries.push_back(entry.second);
    }
    t_inCallback = true;
    for (auto& entry : entries) {
        // Announced before the removal flag is read: a removal either sees this thread inside
        // and waits, or this thread sees the removal and skips the callback.
        entry->running.fetch_add(1);
        if (!entry->removed.load()) {
            t_runningEntry = entry.get();
            try {
                entry->callback(text, stackTrace, type);
            } catch (...) {
                // A failing log hook must not take the logger down with it.
            }
            t_runningEntry = nullptr;
        }
        entry->running.fetch_sub(1);
        if (entry->removed.load())
            entry->running.notify_all();
    }
    t_inCallback = false;
}

void EngineLog::Log(std::string_view message)
{
    Write(LogType::Log, message);
}
void EngineLog::LogWarning(std::string_view message)
{
    Write(LogType::Warning, message);
}
void EngineLog::LogError(std::string_view message)
{
    Write(LogType::Error, message);
}
void EngineLog::LogAssert(std::string_view message)
{
    Write(LogType::Assert, message);
}

void EngineLog::LogException(const std::exception& exception)
{
    Write(LogType::Exception, DemangledTypeName(typeid(exception).name()) + ": " + CapLoggedText(exception.what()));
}

void EngineLog::LogException(std::exception_ptr exception)
{
    Write(LogType::Exception, Describe(exception));
}

std::string EngineLog::Describe(const std::exception_ptr& exception)
{
    if (!exception)
        return "Unknown exception: (null)";
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return DemangledTypeName(typeid(e).name()) + ": " + CapLoggedText(e.what());
    } catch (...) {
        std::type_info* type = abi::__cxa_current_exception_type();
        return (type ? DemangledTypeName(type->name()) : std::string("Unknown exception")) + ": (not a std::exception)";
    }
}

void EngineLog::SetStackTraceLogType(LogType type, StackTraceLogType stackTrace)
{
    State().stackTraces[static_cast<std::size_t>(type)].store(stackTrace, std::memory_order_relaxed);
}

StackTraceLogType EngineLog::GetStackTraceLogType(LogType type)
{
    return State().stackTraces[static_cast<std::size_t>(type)].load(std::memory_order_relaxed);
}

Subscription EngineLog::AddCallback(Callback callback)
{
    if (!callback)
        return {};
    LogState& state = State();
    std::uint64_t id;
    {
        std::lock_guard lock(state.mutex);
        id = state.nextId++;
        state.callbacks.emplace_back(id, std::make_shared<CallbackEntry>(std::move(callback)));
    }
    return Subscription([id] {
        LogState& s = State();
        std::shared_ptr<CallbackEntry> removed;
        {
            std::lock_guard lock(s.mutex);
            for (auto it = s.callbacks.begin(); it != s.callbacks.end(); ++it)
                if (it->first == id) {
                    removed = std::move(it->second);
                    s.callbacks.erase(it);
                    break;
                }
        }
        if (!removed)
            return;
        removed->removed.store(true);
        // Wait for other threads still inside the callback (not for this one, when the callback
        // removes itself).
        const int own = t_runningEntry == removed.get() ? 1 : 0;
        for (int running = removed->running.load(); running > own; running = removed->running.load())
            removed->running.wait(running);
    });
}

void EngineLog::SetVerbose(bool verbose)
{
    State().verbose.store(verbose);
}
void EngineLog::SetDefaultSinkEnabled(bool enabled)
{
    State().sinkEnabled.store(enabled);
}
bool EngineLog::IsDefaultSinkEnabled()
{
    return State().sinkEnabled.load();
}

} // namespace Platform
