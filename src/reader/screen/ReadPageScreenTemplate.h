#pragma once

#include <string_view>

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Reader {

// The reader screen's template, built in code: the list of rows over the whole screen, the
// title bar with the close button, and the screen's scope with its parts. Sizes are canvas
// units of the app's 1080 × 1920 phone layout.
class ReadPageScreenTemplate {
public:
    static constexpr std::string_view TemplatePath = "Screens/ReadPageScreen";
    static constexpr float TitleBarHeight = 168.0f;

    // Registers the screen under its path in `templates` and the cell templates in the
    // shared registry, where the list makes its cells from.
    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Reader
