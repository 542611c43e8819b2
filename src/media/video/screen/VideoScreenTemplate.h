#pragma once

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Media {

// The show player's screen: three carousel panels, each a player with its loading animation,
// the control layer over them and the back button, in canvas units (1080 × 1920).
struct VideoScreenTemplate {
    static constexpr int PanelCount = 3;
    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Media
