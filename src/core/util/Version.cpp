/*
 * Parses dotted version text, writes it back and hashes it. Parsing cuts the text at the dots and
 * hands each piece to a strict integer parser; one bad piece among the first three rejects the
 * whole version, and missing pieces stay zero.
 */
#include "src/core/util/Version.h"

#include <charconv>
#include <vector>

namespace Orvane {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A decimal integer with optional surrounding blanks and sign.
std::optional<std::int32_t> ParsePart(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must fill the whole piece: "2x" stops before the x and is refused, as is a value
    // that does not fit 32 bits.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

std::size_t Version::GetHashCode() const
{
    // Multiplying between the parts makes their order count, so 1.2.3 and 3.2.1 normally hash
    // differently.
    std::size_t hash = std::hash<std::int32_t>{}(major);
    hash = hash * 31 + std::hash<std::int32_t>{}(minor);
    hash = hash * 31 + std::hash<std::int32_t>{}(patch);
    return hash;
}

std::optional<Version> Version::FromString(std::string_view version)
{
    if (version.empty())
        return std::nullopt;
    std::int32_t parts[3] = {0, 0, 0};
    std::size_t index = 0;
    std::size_t start = 0;
    // Stops after three parts, so whatever follows the third dot is not even parsed.
    while (index < 3) {
        std::size_t dot = version.find('.', start);
        std::string_view part =
            version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        std::optional<std::int32_t> value = ParsePart(part);
        if (!value)
            return std::nullopt;
        parts[index++] = *value;
        if (dot == std::string_view::npos)
            break;
        // A doubled or trailing dot leaves an empty next piece, which rejects the text.
        start = dot + 1;
    }
    return Version(parts[0], parts[1], parts[2]);
}

std::string Version::ToString() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

} // namespace Orvane
