/*
 * Appends each report as a JSON entry to a file and can also hook std::terminate, so that an
 * uncaught exception is recorded before the process ends. The hook reaches its reporter through
 * one process-wide pointer: the reporter enabled last takes it over, and disabling or destroying a
 * reporter clears it only if it is still the current one.
 */
#include "platform/sdk/LocalCrashReporter.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Platform::Sdk {

namespace {

// The reporter that std::terminate reports to; one per process is enough.
std::atomic<LocalCrashReporter*> g_fatalReporter{nullptr};
// The handler that was in place before ours, kept so that OnTerminate can pass control on to it.
std::terminate_handler g_previousHandler = nullptr;

// Turns a name such as "St13runtime_error" into "std::runtime_error", or returns it unchanged when
// it cannot be decoded. The decoded text is allocated with malloc, hence std::free.
std::string Demangle(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : name;
}

// The report comes first because a terminate handler is not expected to return. Terminating
// without an active exception records nothing, and the abort covers a missing previous handler or
// one that returns.
[[noreturn]] void OnTerminate()
{
    if (LocalCrashReporter* reporter = g_fatalReporter.load())
        if (std::exception_ptr current = std::current_exception())
            reporter->RecordFatal(current);
    if (g_previousHandler)
        g_previousHandler();
    std::abort();
}

} // namespace

LocalCrashReporter::LocalCrashReporter(std::filesystem::path file) : _file(std::move(file)) { }

LocalCrashReporter::~LocalCrashReporter()
{
    LocalCrashReporter* self = this;
    // If another reporter has taken over, the exchange fails and leaves that one registered.
    g_fatalReporter.compare_exchange_strong(self, nullptr);
}

void LocalCrashReporter::Log(const std::string& line)
{
    _file.Append({{"kind", "log"}, {"message", line}});
}

void LocalCrashReporter::RecordException(const std::string& typeName, const std::string& message,
                                         const std::string& stackTrace)
{
    _file.Append({{"kind", "exception"}, {"type", typeName}, {"message", message}, {"stackTrace", stackTrace}});
}

void LocalCrashReporter::RecordFatal(const std::string& typeName, const std::string& message,
                                     const std::string& stackTrace)
{
    _file.Append({{"kind", "fatal"}, {"type", typeName}, {"message", message}, {"stackTrace", stackTrace}});
}

void LocalCrashReporter::RecordFatal(std::exception_ptr exception)
{
    try {
        // Rethrowing is how the stored exception's type becomes visible. The pointer must not be
        // null, which OnTerminate checks before it calls.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        RecordFatal(Demangle(typeid(e).name()), e.what(), {});
    } catch (...) {
        // Reached for thrown values outside std::exception: throwing 42 is recorded as type "int"
        // with an empty message.
        const std::type_info* type = abi::__cxa_current_exception_type();
        RecordFatal(type ? Demangle(type->name()) : "unknown", {}, {});
    }
}

void LocalCrashReporter::SetUserId(const std::string& userId)
{
    _file.Append({{"kind", "user_id"}, {"userId", userId}});
}

void LocalCrashReporter::SetReportUncaughtExceptionsAsFatal(bool enabled)
{
    _fatalEnabled = enabled;
    _file.Append({{"kind", "setting"}, {"reportUncaughtExceptionsAsFatal", enabled}});
    if (enabled) {
        LocalCrashReporter* previous = g_fatalReporter.exchange(this);
        if (!previous) {
            std::terminate_handler installed = std::set_terminate(&OnTerminate);
            // After switching off and on again, OnTerminate is already installed. Keeping it as
            // the previous handler would make it call itself without end.
            if (installed != &OnTerminate)
                g_previousHandler = installed;
        }
    } else {
        LocalCrashReporter* self = this;
        g_fatalReporter.compare_exchange_strong(self, nullptr);
    }
}

} // namespace Platform::Sdk
