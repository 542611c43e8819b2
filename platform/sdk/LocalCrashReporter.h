#pragma once

#include "platform/sdk/ICrashReporter.h"
#include "platform/sdk/JsonLinesFile.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <string>

namespace Platform::Sdk {

// Crash reporter that keeps what it would send as JSON lines in a file, one object per entry:
// {"time", "kind": "log"|"exception"|"fatal"|"user_id"|"setting", ...}. Callable from any thread.
class LocalCrashReporter : public ICrashReporter {
public:
    explicit LocalCrashReporter(std::filesystem::path file);
    ~LocalCrashReporter() override;

    LocalCrashReporter(const LocalCrashReporter&) = delete;
    LocalCrashReporter& operator=(const LocalCrashReporter&) = delete;

    void Log(const std::string& line) override;
    void RecordException(const std::string& typeName, const std::string& message,
                         const std::string& stackTrace) override;
    void SetUserId(const std::string& userId) override;
    // While on, an exception that escapes to std::terminate is written as "fatal" first.
    void SetReportUncaughtExceptionsAsFatal(bool enabled) override;

    void RecordFatal(const std::string& typeName, const std::string& message, const std::string& stackTrace);
    // Writes the given exception (the uncaught one) as "fatal".
    void RecordFatal(std::exception_ptr exception);
    bool ReportsUncaughtExceptionsAsFatal() const { return _fatalEnabled.load(); }
    const std::filesystem::path& FilePath() const { return _file.FilePath(); }

private:
    JsonLinesFile _file;
    std::atomic<bool> _fatalEnabled{false};
};

} // namespace Platform::Sdk
