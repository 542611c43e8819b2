#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/sdk/ICrashReporter.h"

namespace Orvane::Logging {

// Records what reaches the crash reporter, from any thread, in arrival order.
class CrashReporterRecorder : public Platform::Sdk::ICrashReporter {
public:
    struct Entry {
        std::string kind; // "log" or the exception type name
        std::string text;
        std::string stackTrace;
    };

    void Log(const std::string& line) override;
    void RecordException(const std::string& typeName, const std::string& message,
                         const std::string& stackTrace) override;
    void SetUserId(const std::string&) override { }
    void SetReportUncaughtExceptionsAsFatal(bool) override { }

    std::vector<Entry> Entries() const;

private:
    mutable std::mutex _lock;
    std::vector<Entry> _entries;
};

} // namespace Orvane::Logging
