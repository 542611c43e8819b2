/*
 * Subscribes to the application's logger on construction and keeps the channel and text of the
 * error lines it receives. The log handler writes under a mutex, and the formatting readers work
 * on the copy that All takes, so they hold no lock while building their results. Lines gives the
 * form shown in the log, On the bare messages of one channel.
 */
#pragma once

#include "src/core/logging/Vessik.h"

#include <mutex>
#include <string>
#include <vector>

namespace Orvane::Testing {

// Collects the app logger's error lines (and, when asked, exception lines) while it lives.
// Safe to fill from any thread.
class ErrorLines {
public:
    struct Line {
        std::string channel;
        std::string message;
    };

    explicit ErrorLines(bool includeExceptions = false)
        : _subscription(Logging::Vessik::SubscribeLogMessageReceived(Logging::Vessik::MessageHandler(
              [this, includeExceptions](Platform::LogType type, const std::string& message,
                                        const std::string& channel) {
                  if (type != Platform::LogType::Error && !(includeExceptions && type == Platform::LogType::Exception))
                      return;
                  std::lock_guard lock(_mutex);
                  _lines.push_back({channel, message});
              })))
    {
    }

    std::vector<Line> All() const
    {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    // As the log shows them: "[channel] message".
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> result;
        for (const Line& line : All())
            result.push_back("[" + line.channel + "] " + line.message);
        return result;
    }
    std::vector<std::string> On(const std::string& channel) const
    {
        std::vector<std::string> result;
        for (const Line& line : All())
            if (line.channel == channel)
                result.push_back(line.message);
        return result;
    }
    void Clear()
    {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    // Must stay the last member: it is created after the mutex and the list its handler uses and
    // destroyed before them, so the handler is not subscribed while they are gone.
    Platform::Subscription _subscription;
};

} // namespace Orvane::Testing
