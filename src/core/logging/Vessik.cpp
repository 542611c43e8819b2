#include "src/core/logging/Vessik.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <unordered_map>

namespace Orvane::Logging {

namespace {

std::string FormatLine(std::string_view message, std::string_view channel) {
    std::string line;
    line.reserve(channel.size() + message.size() + 3);
    line.append("[").append(channel).append("] ").append(message);
    return line;
}

void Write(VessikLevel level, std::string_view message, std::string_view channel) {
    const auto line = FormatLine(message, channel);
    auto& out = level == VessikLevel::Info ? std::cout : std::cerr;
    out << line << '\n';
}

// Stable within a run and across runs; the colour only has to tell channels apart.
std::int32_t HashCode(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

std::string ToHex(float red, float green, float blue) {
    auto toByte = [](float c) {
        return static_cast<unsigned>(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255.0f));
    };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", toByte(red), toByte(green), toByte(blue));
    return buffer;
}

std::string ColorFromHash(std::int32_t hash) {
    // 64-bit absolute value: |INT32_MIN| does not fit in 32 bits.
    const auto magnitude = std::llabs(static_cast<long long>(hash));
    const float hue = static_cast<float>(static_cast<double>(magnitude) / 2147483648.0);
    const float saturation = 0.7f;
    const float value = 1.0f;

    const float scaled = hue * 6.0f;
    const float sector = std::floor(scaled);
    const float fraction = scaled - sector;
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * fraction);
    const float t = value * (1.0f - saturation * (1.0f - fraction));
    switch (static_cast<int>(sector) % 6) {
    case 0: return ToHex(value, t, p);
    case 1: return ToHex(q, value, p);
    case 2: return ToHex(p, value, t);
    case 3: return ToHex(p, q, value);
    case 4: return ToHex(t, p, value);
    default: return ToHex(value, p, q);
    }
}

std::mutex& ColorLock() {
    static std::mutex lock;
    return lock;
}

std::unordered_map<std::string, std::string>& ColorStringsForChannels() {
    static std::unordered_map<std::string, std::string> colors;
    return colors;
}

} // namespace

void Vessik::Emit(VessikLevel level, std::string_view message, std::string_view channel) {
    Write(level, message, channel);
}

void Vessik::Emit(VessikLevel level, const std::exception& exception, std::string_view channel) {
    Emit(level, std::string_view(exception.what()), channel);
}

void Vessik::Log([[maybe_unused]] std::string_view message, [[maybe_unused]] std::string_view channel) {
#if defined(LOG_MESSAGES)
    Emit(VessikLevel::Info, message, channel);
#endif
}

void Vessik::LogWarning([[maybe_unused]] std::string_view message,
                        [[maybe_unused]] std::string_view channel) {
#if defined(LOG_WARNINGS)
    Emit(VessikLevel::Warning, message, channel);
#endif
}

void Vessik::LogError([[maybe_unused]] std::string_view message, [[maybe_unused]] std::string_view channel) {
#if defined(LOG_ERRORS)
    Emit(VessikLevel::Error, message, channel);
#endif
}

void Vessik::LogError(const std::exception& exception, std::string_view channel) {
    LogError(std::string_view(exception.what()), channel);
}

std::string Vessik::GetColorStringFor(std::string_view text) {
    std::lock_guard guard(ColorLock());
    auto& colors = ColorStringsForChannels();
    const std::string key(text);
    if (auto found = colors.find(key); found != colors.end())
        return found->second;
    auto color = ColorFromHash(HashCode(text));
    colors.emplace(key, color);
    return color;
}

} // namespace Orvane::Logging
