#pragma once

#include <string_view>

namespace Platform {
class Node;
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Media {

class AudioPlaybackSpeedButton;

// The speed drawer's template (range 0.5 to 2, presets 0.75, 1, 1.25, 1.5 and 2) and the speed
// button a player screen places.
struct AudioPlaybackSpeedTemplates {
    static constexpr std::string_view SpeedButtonTemplate = "UiElements/AudioPlaybackSpeedButton";

    static void Register(Platform::TemplateRegistry& templates);
    // The button on `node`, which gives its size.
    static AudioPlaybackSpeedButton& BuildSpeedButton(Platform::Node& node);
};

} // namespace Orvane::Media
