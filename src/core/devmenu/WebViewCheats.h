#pragma once

#include "platform/scene/Component.h"

#include <string_view>

namespace Orvane::Cheats {

// Page of the web view. Holds only its scene references in this build; it does nothing.
class WebViewCheats : public Platform::Component {
public:
    static constexpr std::string_view WebViewCheatsUrlKey = "WebViewCheatsUrlKey";
    static constexpr std::string_view WebViewCustomUrlKey = "WebViewCustomUrlKey";
    static constexpr std::string_view WebViewCheatsIsPanelEnabledKey = "WebViewCheatsIsPanelEnabledKey";
};

} // namespace Orvane::Cheats
