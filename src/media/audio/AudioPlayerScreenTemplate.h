#pragma once

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Media {

// The audio player's screen template, in canvas units (1080 × 1920).
struct AudioPlayerScreenTemplate {
    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Media
