/*
 * Collects engine log messages through a callback and hands out copies of them. The mutex guards
 * the list, because messages may arrive on other threads while a test reads it.
 */
#include "tests/e2e/RunLog_testsupport.h"

#include "platform/runtime/EngineLog.h"

namespace Orvane::E2e {

RunLog::RunLog()
    : _subscription(Platform::EngineLog::AddCallback(
          [this](const std::string& message, const std::string& stackTrace, Platform::LogType) {
              std::lock_guard lock(_mutex);
              // Joined into one entry, so a search covers the stack trace as well as the message.
              _entries.push_back(message + "\n" + stackTrace);
          }))
{
}

std::vector<std::string> RunLog::Entries() const
{
    std::lock_guard lock(_mutex);
    return _entries;
}

std::vector<std::string> RunLog::EntriesWith(const std::string& text) const
{
    std::vector<std::string> matching;
    // Searches a copy, so the lock is not held during the search.
    for (const std::string& entry : Entries())
        if (entry.find(text) != std::string::npos)
            matching.push_back(entry);
    return matching;
}

} // namespace Orvane::E2e
