/*
 * Subscribes to the engine log on construction and stores each entry as text with its type; All
 * and Errors then filter that list through Select and return copies.
 */
#pragma once

#include "platform/runtime/EngineLog.h"

#include <mutex>
#include <string>
#include <vector>

namespace Platform::Testing {

// Collects the engine log's entries while it lives.
class LogCapture {
public:
    LogCapture()
        : _subscription(
              EngineLog::AddCallback([this](const std::string& message, const std::string& stack, LogType type) {
                  // Entries may arrive from another thread while a test reads them.
                  std::lock_guard lock(_mutex);
                  // The stack is joined on so that a search of the text covers both.
                  _entries.push_back({message + "\n" + stack, type});
              }))
    {
    }

    std::vector<std::string> All() const
    {
        return Select([](LogType) { return true; });
    }
    std::vector<std::string> Errors() const
    {
        return Select([](LogType type) { return type == LogType::Error || type == LogType::Exception; });
    }

private:
    struct Entry {
        std::string text;
        LogType type;
    };
    // pred runs with the lock held, so it must not call back into this object.
    template <typename Pred>
    std::vector<std::string> Select(Pred pred) const
    {
        std::lock_guard lock(_mutex);
        std::vector<std::string> result;
        for (const Entry& entry : _entries)
            if (pred(entry.type))
                result.push_back(entry.text);
        return result;
    }

    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    // Declared last: the mutex and the list exist before the callback can fire, and the
    // subscription is destroyed before them.
    Subscription _subscription;
};

} // namespace Platform::Testing
