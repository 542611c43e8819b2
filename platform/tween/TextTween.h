#pragma once

#include <string>

#include "platform/tween/Tween.h"

namespace Platform {

class Text;

// Animated text: the target's characters replace the label's text from left to right over the
// duration, the rest of the old text showing after them. The tween has the label as its target.
class TextTween {
public:
    TextTween() = delete;
    static Tween To(Text& text, std::string endValue, float duration);
    // The text at a progress from 0 to 1, counting whole characters.
    static std::string Blend(const std::string& from, const std::string& to, float progress);
};

} // namespace Platform
