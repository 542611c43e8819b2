#include "platform/runtime/StackTrace.h"

#include <cstdlib>
#include <execinfo.h>
#include <memory>
#include <string_view>

namespace Platform {

// Not inlined, so that the frame it skips is always its own.
[[gnu::noinline]] StackTrace StackTrace::Capture(StackTraceLogType type)
{
    StackTrace trace;
    trace._type = type;
    if (type == StackTraceLogType::None)
        return trace;
    std::array<void*, MaxFrames + 1> frames;
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    for (int i = 1; i < count; ++i)
        trace._frames[static_cast<std::size_t>(trace._count++)] = frames[static_cast<std::size_t>(i)];
    return trace;
}

std::string StackTrace::ToString() const
{
    if (_count == 0)
        return {};
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(_frames.data(), _count), std::free);
    if (!symbols)
        return {};
    std::string text;
    for (int i = 0; i < _count; ++i) {
        const std::string_view line = symbols.get()[i];
        // Our own code only: leave out the logging machinery and the C runtime.
        if (_type == StackTraceLogType::ScriptOnly &&
            (line.find("EngineLog") != std::string_view::npos || line.find("libc.so") != std::string_view::npos))
            continue;
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace Platform
