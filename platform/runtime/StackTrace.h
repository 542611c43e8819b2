#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace Platform {

enum class StackTraceLogType {
    None, // no stack trace
    ScriptOnly, // the frames of our own code (the logging machinery left out)
    Full // every frame
};

// The return addresses of a call stack, as captured. Capturing is cheap; turning them into
// text (symbols, module names) is not, so that happens only when the text is asked for.
class StackTrace {
public:
    static constexpr std::size_t MaxFrames = 64;

    StackTrace() = default;
    // The caller's stack (from the caller's caller on), or none for StackTraceLogType::None.
    static StackTrace Capture(StackTraceLogType type);

    bool Empty() const { return _count == 0; }
    StackTraceLogType Type() const { return _type; }

    // One line per frame; for ScriptOnly without the logging machinery and the C runtime.
    std::string ToString() const;
    // Callbacks written for the text form get it, at the price of symbolising.
    operator std::string() const { return ToString(); }

private:
    std::array<void*, MaxFrames> _frames{};
    int _count = 0;
    StackTraceLogType _type = StackTraceLogType::None;
};

} // namespace Platform
