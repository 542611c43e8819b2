#pragma once

#include "platform/scene/TemplateRegistry.h"

#include <string>

namespace Orvane {

// The look of a coach mark: the screen dimmed behind a card with a short text of the gesture.
// The whole hint takes the tap that closes it.
class HintCard {
public:
    // Where the card sits: near the part of the screen the gesture is about.
    enum class Place { Top, Middle, Bottom };

    static constexpr float FadeSeconds = 0.25f;
    // Long enough that the tap which opened the screen, or a hurried one, does not dismiss the
    // hint unread.
    static constexpr float StaySeconds = 0.6f;

    // A hint template whose card shows the localization key's text.
    static Platform::TemplateRegistry::Builder Builder(std::string textKey, Place place = Place::Middle);
};

} // namespace Orvane
