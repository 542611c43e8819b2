/*
 * Judges addresses by their characters alone: first a scheme and its rest, then for web pages the
 * https prefix and the start of a host.
 */
#include "src/ui/helpers/SafeUrl.h"

#include <cctype>

namespace Orvane::UI {

namespace {

bool IsSchemeChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

std::size_t SchemeEnd(std::string_view url)
{
    if (url.empty() || std::isalpha(static_cast<unsigned char>(url[0])) == 0)
        return std::string_view::npos;
    for (std::size_t i = 1; i < url.size(); ++i) {
        if (url[i] == ':')
            return i;
        if (!IsSchemeChar(url[i]))
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

} // namespace

bool SafeUrl::IsWellFormedAbsolute(std::string_view url)
{
    const std::size_t colon = SchemeEnd(url);
    if (colon == std::string_view::npos || colon + 1 >= url.size())
        return false;
    // Compared as unsigned, since bytes above 0x7f may be negative as char and would pass for
    // control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

bool SafeUrl::IsOpenableWebAddress(std::string_view url)
{
    if (!IsWellFormedAbsolute(url))
        return false;
    constexpr std::string_view prefix = "https://";
    if (url.size() <= prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
            return false;
    const char host = url[prefix.size()];
    return host != '/' && host != '?' && host != '#';
}

} // namespace Orvane::UI
