/*
 * Turns floats into short text keys and back through to_chars and from_chars, which ignore the
 * locale, so a key reads back the same under any regional setting.
 */
#include "src/media/video/FloatText.h"

#include <array>
#include <charconv>
#include <system_error>

namespace Orvane::Media {

std::string FloatText::Format(float value)
{
    std::array<char, 32> buffer{};
    // The general format drops trailing zeros: 1.0f gives "1" and 0.75f gives "0.75".
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 7);
    if (error != std::errc())
        return {};
    return std::string(buffer.data(), end);
}

std::optional<float> FloatText::Parse(std::string_view text)
{
    // from_chars refuses a leading "+", which a typed key may carry.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace Orvane::Media
