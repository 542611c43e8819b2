/*
 * Shortens a type's full name to its last part and compares names without regard to ASCII letter
 * case, two text helpers for the mapping templates.
 */
#include "src/core/json/JsonMapper.h"

#include "platform/di/TypeName.h"

namespace Orvane::Json {

std::string ShortTypeName(const std::type_info& type)
{
    const std::string full = Platform::TypeName(type);
    // Cut at the last "::" outside template arguments.
    int depth = 0;
    // Stays 0 without an outer "::", so such a name comes back whole; "A::B<C::D>" gives
    // "B<C::D>".
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

namespace Detail {

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        // Folds A to Z alone, so other bytes, such as those of UTF-8 text, must match exactly.
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace Detail

} // namespace Orvane::Json
