#pragma once

#include "platform/runtime/Subscription.h"

#include <mutex>
#include <string>
#include <vector>

namespace Orvane::E2e {

// Every engine log entry written while it lives, from any thread.
class RunLog {
public:
    RunLog();
    std::vector<std::string> Entries() const;
    // The entries that hold the text.
    std::vector<std::string> EntriesWith(const std::string& text) const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _entries;
    Platform::Subscription _subscription;
};

} // namespace Orvane::E2e
