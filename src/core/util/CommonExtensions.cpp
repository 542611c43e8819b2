/*
 * Provides value helpers for vectors, colours and rectangles. Colour parsing is the largest part:
 * text starting with '#' is read as hex digits, other text is looked up in a fixed table of names,
 * and each failure ends in the caller's default. The remaining functions work on copies and leave
 * their arguments unchanged.
 */
#include "src/core/util/CommonExtensions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace Orvane {
namespace {

// The tolerance scales with the larger magnitude: 1000000 and 1000000.5 are near, 1 and 1.5 are
// not. The small fixed floor is needed because the comparison is strict, and two zeros would
// otherwise fail 0 < 0.
bool Near(float a, float b)
{
    const float epsilon = std::numeric_limits<float>::denorm_min();
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), epsilon * 8.0f);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast to unsigned char is required, since tolower is undefined for negative char values,
    // which bytes above 127 can be.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool CommonExtensions::Approximately(Platform::Vector3 a, Platform::Vector3 b)
{
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

Platform::Color CommonExtensions::WithAlpha(Platform::Color color, float alpha)
{
    color.a = alpha;
    return color;
}

Platform::Color32 CommonExtensions::WithAlpha(Platform::Color32 color, std::uint8_t alpha)
{
    color.a = alpha;
    return color;
}

Platform::Color CommonExtensions::ParseHtmlColor(std::string_view text, Platform::Color defaultColor)
{
    // A leading '#' commits to the hex form; if it is malformed, the names below are not tried.
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
            return defaultColor;
        // Alpha starts at 255, so the forms without an alpha digit come out opaque.
        std::array<int, 4> channels{0, 0, 0, 255};
        const bool shortForm = hex.size() <= 4;
        const std::size_t count = shortForm ? hex.size() : hex.size() / 2;
        for (std::size_t i = 0; i < count; ++i) {
            // In the short form both reads hit the same digit, which doubles it: "#F80" becomes
            // 255, 136, 0, the same as "#FF8800".
            const int high = HexDigit(hex[shortForm ? i : 2 * i]);
            const int low = HexDigit(hex[shortForm ? i : 2 * i + 1]);
            if (high < 0 || low < 0)
                return defaultColor;
            channels[i] = high * 16 + low;
        }
        return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
    }
    static const std::pair<std::string_view, Platform::Color32> named[] = {
        {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
        {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
        {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
        {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
        {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},      {"brown", {165, 42, 42, 255}},
        {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},         {"olive", {128, 128, 0, 255}},
        {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},        {"aqua", {0, 255, 255, 255}},
        {"magenta", {255, 0, 255, 255}},
    };
    // The table is in lower case, so the text is lowered first and "Red" finds "red". Surrounding
    // spaces are not removed, so " red" yields the default.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, color] : named)
        if (name == lower)
            return Platform::Color::FromColor32(color);
    return defaultColor;
}

Platform::Vector3 CommonExtensions::GetRectTransformCenter(const Platform::RectTransform& rect)
{
    const auto corners = rect.GetWorldCorners();
    // x lies halfway between corners 1 and 2, y halfway between corners 0 and 1, and z is taken
    // from the position.
    return {(corners[1].x + corners[2].x) * 0.5f, (corners[0].y + corners[1].y) * 0.5f, rect.Position().z};
}

} // namespace Orvane
