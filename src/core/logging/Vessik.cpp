/*
 * Turns log calls into an event for subscribers followed by a "[channel] message" line in the
 * engine log, and derives a colour from a text. The Log, LogWarning and LogError functions are
 * thin gates that the build switches open or empty; what passes them meets in Emit. Subscribers
 * live in one process-wide list whose lock is held while they are called, but no longer when Emit
 * writes its own line. Colours come from a hash mapped to a hue and are cached per text under a
 * separate lock.
 */
#include "src/core/logging/Vessik.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/LogText.h"

namespace Orvane::Logging {

namespace {

std::string FormatLine(std::string_view message, std::string_view channel)
{
    std::string line;
    // The 3 covers the two brackets and the space.
    line.reserve(channel.size() + message.size() + 3);
    line.append("[").append(channel).append("] ").append(message);
    return line;
}

// Loggers run on any thread (picture decoders on the workers, for one), and Platform::Event is
// main-thread only, so the handlers are a list of their own under one lock. Recursive: a handler
// may log. A handler added during a raise is first called on the next one; one removed before
// its turn is skipped.
struct MessageReceived {
    // Held by shared pointer so that a raise in progress keeps the handler in existence even if it
    // unsubscribes itself while running. The flag is read and written under the list's lock.
    struct Entry {
        Vessik::MessageHandler handler;
        bool alive = true;
    };
    std::recursive_mutex lock;
    std::vector<std::shared_ptr<Entry>> entries;
};

MessageReceived& Received()
{
    static auto* received = new MessageReceived(); // outlives static destructors that log
    return *received;
}

// Stable within a run and across runs; the colour only has to tell channels apart.
std::int32_t HashCode(std::string_view text)
{
    // Unsigned, because the multiplication is meant to wrap; signed overflow would be undefined.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

std::string ToHex(float red, float green, float blue)
{
    // Clamps before scaling, so a value is at most 255 and always fits two hex digits.
    auto toByte = [](float c) {
        return static_cast<unsigned>(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255.0f));
    };
    // Six digits and the terminator need 7 characters.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", toByte(red), toByte(green), toByte(blue));
    return buffer;
}

std::string ColorFromHash(std::int32_t hash)
{
    // 64-bit absolute value: |INT32_MIN| does not fit in 32 bits.
    const auto magnitude = std::llabs(static_cast<long long>(hash));
    // Ranges from 0 to 1 with both ends included: INT32_MIN gives exactly 1.
    const float hue = static_cast<float>(static_cast<double>(magnitude) / 2147483648.0);
    const float saturation = 0.7f;
    const float value = 1.0f;

    // Splits the hue circle into six sectors, with the fraction as the position inside one. Hash
    // 1073741824 gives hue 0.5, scaled 3, sector 3, fraction 0, so q is 1 and the result is
    // "4DFFFF".
    const float scaled = hue * 6.0f;
    const float sector = std::floor(scaled);
    const float fraction = scaled - sector;
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * fraction);
    const float t = value * (1.0f - saturation * (1.0f - fraction));
    // The remainder folds hue 1, which lands in sector 6, back to sector 0, so it yields "FF4D4D"
    // just like hash 0.
    switch (static_cast<int>(sector) % 6) {
    case 0:
        return ToHex(value, t, p);
    case 1:
        return ToHex(q, value, p);
    case 2:
        return ToHex(p, value, t);
    case 3:
        return ToHex(p, q, value);
    case 4:
        return ToHex(t, p, value);
    default:
        return ToHex(value, p, q);
    }
}

std::mutex& ColorLock()
{
    static std::mutex lock;
    return lock;
}

// To be touched only with ColorLock held. Entries are not evicted, so the map grows with each
// distinct text.
std::unordered_map<std::string, std::string>& ColorStringsForChannels()
{
    static std::unordered_map<std::string, std::string> colors;
    return colors;
}

} // namespace

Platform::Subscription Vessik::SubscribeLogMessageReceived(MessageHandler handler)
{
    auto& received = Received();
    std::lock_guard guard(received.lock);
    auto entry = std::make_shared<MessageReceived::Entry>();
    entry->handler = std::move(handler);
    received.entries.push_back(entry);
    // Captures a weak pointer, so the subscription does not keep the handler alive. Taking the
    // lock makes an unsubscribe from another thread wait until a running raise has ended.
    return Platform::Subscription([weak = std::weak_ptr<MessageReceived::Entry>(entry)] {
        auto& state = Received();
        std::lock_guard innerGuard(state.lock);
        const auto alive = weak.lock();
        if (!alive)
            return;
        // Erasing alone would not stop a raise that is already walking its own copy of the list;
        // the flag does.
        alive->alive = false;
        std::erase(state.entries, alive);
    });
}

void Vessik::Emit(Platform::LogType type, std::string_view message, std::string_view channel)
{
    const std::string text(message);
    const std::string channelText(channel);
    {
        auto& received = Received();
        std::lock_guard guard(received.lock);
        if (!received.entries.empty()) {
            // A copy, because a handler on this thread can re-enter the lock and add or remove
            // entries, which would invalidate iteration over the list itself.
            const std::vector<std::shared_ptr<MessageReceived::Entry>> raising = received.entries;
            for (const std::shared_ptr<MessageReceived::Entry>& entry : raising) {
                if (!entry->alive)
                    continue;
                try {
                    entry->handler(type, text, channelText);
                } catch (...) {
                    // A failing listener must not turn a log call into a failure of its caller.
                }
            }
        }
    }
    // Outside the lock taken above. If a handler logs, its nested line is written before this one.
    Platform::EngineLog::Write(type, FormatLine(message, channel));
}

void Vessik::Emit(Platform::LogType type, const std::exception& exception, std::string_view channel)
{
    Emit(type, Platform::ExceptionText(exception), channel);
}

// The parameters are marked because the body is empty when the switch is off.
void Vessik::Log([[maybe_unused]] std::string_view message, [[maybe_unused]] std::string_view channel)
{
#if defined(LOG_MESSAGES)
    Emit(Platform::LogType::Log, message, channel);
#endif
}

void Vessik::LogWarning([[maybe_unused]] std::string_view message, [[maybe_unused]] std::string_view channel)
{
#if defined(LOG_WARNINGS)
    Emit(Platform::LogType::Warning, message, channel);
#endif
}

// Off when only another switch is defined: building with just LOG_MESSAGES also silences errors,
// as the fallback applies only if none is set.
void Vessik::LogError([[maybe_unused]] std::string_view message, [[maybe_unused]] std::string_view channel)
{
#if defined(LOG_ERRORS)
    Emit(Platform::LogType::Error, message, channel);
#endif
}

void Vessik::LogError(const std::exception& exception, std::string_view channel)
{
    // Goes through the text overload rather than Emit, so the switch applies here too.
    LogError(Platform::ExceptionText(exception), channel);
}

std::string Vessik::GetColorStringForHash(std::int32_t hashCode)
{
    return ColorFromHash(hashCode);
}

std::string Vessik::GetColorStringFor(std::string_view text)
{
    // Held across lookup, computation and insertion, so two threads asking for the same new text
    // compute it once.
    std::lock_guard guard(ColorLock());
    auto& colors = ColorStringsForChannels();
    const std::string key(text);
    if (auto found = colors.find(key); found != colors.end())
        return found->second;
    auto color = GetColorStringForHash(HashCode(text));
    colors.emplace(key, color);
    return color;
}

} // namespace Orvane::Logging
