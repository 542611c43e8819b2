#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Subscription.h"

namespace Orvane::Protocol::Testing {

// The text of tests/fixtures/protocol/<name>; fails the test when it is missing.
std::string ReadProtocolFixture(std::string_view name);

// Counts the lines the JSON reader logs about members it could not read, while alive.
class MismatchLogCounter {
public:
    MismatchLogCounter();
    int Count() const { return _count; }
    const std::string& Last() const { return _last; }

private:
    int _count = 0;
    std::string _last;
    Platform::Subscription _subscription;
};

} // namespace Orvane::Protocol::Testing
