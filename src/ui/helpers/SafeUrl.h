#pragma once

#include <string_view>

namespace Orvane::UI {

// Checks of addresses that come from templates, callers or the server before they are opened.
class SafeUrl {
public:
    SafeUrl() = delete;

    // A scheme followed by a non-empty rest, with no blanks or control characters.
    static bool IsWellFormedAbsolute(std::string_view url);
    // Well formed, "https://" (any case) and a host: the only addresses opened in a browser;
    // javascript:, file:, intent: and custom schemes could run code or start programs.
    static bool IsOpenableWebAddress(std::string_view url);
};

} // namespace Orvane::UI
