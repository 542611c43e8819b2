/*
 * Replaces the value of each query parameter named "token" with a fixed mask and copies the rest
 * of the address, fragment included, unchanged.
 */
#include "src/community/WebViewUrlMask.h"

#include <algorithm>
#include <cctype>

namespace Orvane {

namespace {

// The whole name must match in any letter case: "Token" does, "access_token" does not. The cast
// matters because tolower is undefined for negative char values.
bool IsTokenName(std::string_view name)
{
    constexpr std::string_view Token = "token";
    return name.size() == Token.size() && std::equal(name.begin(), name.end(), Token.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace

std::string WebViewUrlMask::MaskTokens(std::string_view url)
{
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos)
        return std::string(url);
    const std::size_t fragment = url.find('#', query);
    const std::size_t end = fragment == std::string_view::npos ? url.size() : fragment;

    std::string masked(url.substr(0, query + 1));
    std::size_t position = query + 1;
    // Equality lets an empty last pair through: "?a=1&" keeps its final "&", then the position
    // moves past the end and the loop stops.
    while (position <= end) {
        std::size_t next = url.find('&', position);
        if (next == std::string_view::npos || next > end)
            next = end;
        const std::string_view pair = url.substr(position, next - position);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && IsTokenName(pair.substr(0, equals))) {
            masked += pair.substr(0, equals + 1);
            masked += Mask;
        } else {
            masked += pair;
        }
        if (next < end)
            masked += '&';
        position = next + 1;
    }
    masked += url.substr(end);
    return masked;
}

} // namespace Orvane
