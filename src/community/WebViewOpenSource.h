#pragma once

#include <string_view>

namespace Orvane {

// Where a web view was opened from, sent as "webview_open_source".
class WebViewOpenSource final {
public:
    WebViewOpenSource() = delete;

    static constexpr std::string_view OpenUgmcButton = "open_ugmc_button";
    static constexpr std::string_view OpenUgmcBanner = "open_ugmc_banner";
    static constexpr std::string_view CreateBotBanner = "create_bot_banner";
    static constexpr std::string_view CreateBotButton = "create_bot_button";
    static constexpr std::string_view OpenBotButton = "open_bot_button";
    // The trailing blank is the wire value.
    static constexpr std::string_view OpenUgmcProfileButton = "open_ugmc_profile_button ";
    static constexpr std::string_view DeepLink = "deep_link";
    static constexpr std::string_view ScreenStack = "screen_stack";
};

} // namespace Orvane
