/*
 * Appends log lines and exceptions to one list under one mutex, so their relative order is kept;
 * Entries hands out a copy that later calls do not change.
 */
#include "src/core/logging/CrashReporterRecorder_testsupport.h"

namespace Orvane::Logging {

void CrashReporterRecorder::Log(const std::string& line)
{
    std::lock_guard guard(_lock);
    _entries.push_back({"log", line, ""});
}

void CrashReporterRecorder::RecordException(const std::string& typeName, const std::string& message,
                                            const std::string& stackTrace)
{
    std::lock_guard guard(_lock);
    _entries.push_back({typeName, message, stackTrace});
}

std::vector<CrashReporterRecorder::Entry> CrashReporterRecorder::Entries() const
{
    std::lock_guard guard(_lock);
    return _entries;
}

} // namespace Orvane::Logging
