#pragma once

#include "platform/sdk/ICrashReporter.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

namespace Platform::Sdk {

// Crash reporter that keeps what it would send as JSON lines in a file, one object per entry:
// {"time":..., "kind":"log"|"exception"|"fatal"|"user_id"|"setting", ...}. Callable from any thread.
class LocalCrashReporter : public ICrashReporter {
public:
    explicit LocalCrashReporter(std::filesystem::path file);
    ~LocalCrashReporter() override;

    void Log(const std::string& line) override;
    void RecordException(const std::string& typeName, const std::string& message,
                         const std::string& stackTrace) override;
    void SetUserId(const std::string& userId) override;
    // While on, an exception that escapes to std::terminate is written as "fatal" first.
    void SetReportUncaughtExceptionsAsFatal(bool enabled) override;

    void RecordFatal(const std::string& typeName, const std::string& message, const std::string& stackTrace);
    bool ReportsUncaughtExceptionsAsFatal() const { return _fatalEnabled.load(); }
    const std::filesystem::path& FilePath() const { return _file; }

private:
    void Write(const std::string& jsonLine);

    std::filesystem::path _file;
    std::mutex _mutex;
    std::string _userId;
    std::atomic<bool> _fatalEnabled{false};
};

} // namespace Platform::Sdk
