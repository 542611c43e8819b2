#pragma once

namespace Platform {

// The time source services read instead of reaching for the live loop: the loop in
// the app (real or manual clock), a fixed or stepped value in a test.
class IClock {
public:
    virtual ~IClock() = default;
    // Seconds of real (unscaled) time since the clock started.
    virtual double RealtimeSinceStartup() const = 0;
};

} // namespace Platform
