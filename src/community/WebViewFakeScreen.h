#pragma once

#include "src/screens/BaseScreen.h"

#include <string_view>

namespace Platform {
class TemplateRegistry;
} // namespace Platform

namespace Orvane {

// An empty screen that stands for the web view in the regular stack while it is shown, so the
// stack's visibility, focus and back-key rules treat the web view as a screen.
class WebViewFakeScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "WebViewFakeScreen";
    static constexpr std::string_view TemplatePath = "Screens/WebViewFakeScreen";

    static void RegisterTemplate(Platform::TemplateRegistry& templates);
};

} // namespace Orvane
