#pragma once

#include <string>
#include <string_view>

namespace Orvane {

// Addresses of the web view carry one-time sign-in tokens; wherever an address is shown
// (analytics, logs) the value of every "token" query parameter is replaced by asterisks.
class WebViewUrlMask final {
public:
    WebViewUrlMask() = delete;

    static constexpr std::string_view Mask = "********";

    static std::string MaskTokens(std::string_view url);
};

} // namespace Orvane
