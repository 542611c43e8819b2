#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/di/IDisposable.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Task.h"
#include "platform/sdk/ICrashReporter.h"
#include "src/core/logging/LogData.h"
#include "src/core/logging/QuilloraException.h"

namespace Orvane::Logging {

// Forwards the logger's errors (as lines) and the engine's errors, asserts and exceptions
// from any thread (as QuilloraException) to the crash reporter. Until the app-services SDK
// hands over its ready crash reporter, entries wait in a bounded queue (oldest dropped).
// The hooks and the queue are process-wide and survive reloads.
class LogsController : public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "LogsController";
    static constexpr std::size_t MaxCachedEntries = 1000;

    LogsController() = default;

    // Installs the hooks once per process, before the first scene; later calls do nothing.
    static void StaticInitialize();

    // Marks the crash reporter ready and sends the queue, in order. The SDK's own
    // completion calls it also when it ended with false (SDK unusable).
    static void OnCrashReporterReady(std::shared_ptr<Platform::Sdk::ICrashReporter> crashReporter);
    // Waits for the SDK's own completion, then hands over its crash reporter. When that
    // completion fails, the failure is rethrown and everything stays queued.
    Platform::Task<> InitializeAsync(Platform::Task<bool> initializationTask,
                                     std::shared_ptr<Platform::Sdk::ICrashReporter> crashReporter);

    // Unhooks, forgets the crash reporter and empties the queue.
    void Dispose() override;
    static void Shutdown();

    // The hook on the engine log (any thread).
    static void LogHandler(const std::string& condition, const Platform::StackTrace& stackTrace,
                           Platform::LogType type);
    // The hook on the logger's event.
    static void LogError(Platform::LogType type, const std::string& message, const std::string& channel);

    static void RegisterInCache(std::optional<std::string> message, std::shared_ptr<const QuilloraException> exception);
    static void ProcessCache();

    static bool IsInitialized();
    // What is waiting, oldest first.
    static std::vector<LogData> CachedEntries();
    static std::size_t DroppedEntriesCount();

private:
    static void Forward(LogData entry);
};

} // namespace Orvane::Logging
