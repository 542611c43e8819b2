/*
 * Turns an address into one comparable origin string, or an empty one when it has no host or is
 * malformed. The scheme is split off first, then the authority is cut out, stripped of user info
 * and divided into host and port, and the port is normalised last.
 */
#include "platform/webview/IWebView.h"

#include <algorithm>
#include <cctype>

namespace Platform {

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool IsSchemeChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

} // namespace

std::string WebViewOrigin(std::string_view url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || url.substr(colon + 1, 2) != "//")
        return {};
    if (!std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), IsSchemeChar))
        return {};
    const std::string scheme = Lower(url.substr(0, colon));
    std::string_view authority = url.substr(colon + 3);
    // Cut before looking for '@', so one in the path, as in /@b, can't shift the host.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);

    std::string_view host;
    std::string_view port;
    // An IPv6 host has colons of its own, so the port is looked for after ']': [::1]:8080 gives
    // host [::1], brackets kept, and port 8080.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return {};
        host = authority.substr(0, close + 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return {};
            port = rest.substr(1);
        }
    } else {
        const std::size_t portColon = authority.find(':');
        host = authority.substr(0, portColon);
        if (portColon != std::string_view::npos)
            port = authority.substr(portColon + 1);
    }
    if (host.empty())
        return {};
    // Digits only and at most five, so std::stoi below can't throw; 99999 passes here and is
    // stopped by the range check.
    if (!std::all_of(port.begin(), port.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }) ||
        port.size() > 5)
        return {};

    std::string portText(port);
    // Leading zeros name the same port.
    while (portText.size() > 1 && portText.front() == '0')
        portText.erase(0, 1);
    // Empty both without a colon and with nothing after it; schemes other than these four have no
    // default and give no origin.
    if (portText.empty()) {
        if (scheme == "http" || scheme == "ws")
            portText = "80";
        else if (scheme == "https" || scheme == "wss")
            portText = "443";
        else
            return {};
    }
    if (std::stoi(portText) > 65535)
        return {};
    return scheme + "://" + Lower(host) + ":" + portText;
}

} // namespace Platform
