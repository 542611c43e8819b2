#pragma once

#include <string>

namespace Platform::Sdk {

// What the app-services SDK's crash reporter takes from the app.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;

    // A breadcrumb line attached to the next report.
    virtual void Log(const std::string& line) = 0;
    // A non-fatal exception with its type name, message and stack-trace text.
    virtual void RecordException(const std::string& typeName, const std::string& message,
                                 const std::string& stackTrace) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Uncaught exceptions are reported as fatal when this is on.
    virtual void SetReportUncaughtExceptionsAsFatal(bool enabled) = 0;
};

} // namespace Platform::Sdk
