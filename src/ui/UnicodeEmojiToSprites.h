#pragma once

#include <string>

#include "src/core/localization/IEmojiTransform.h"

namespace Orvane::UI {

// Turns emoji in a text into the rich-text sprite tags of the app's emoji set. The sprite set
// comes with the text rendering; until then texts pass through unchanged.
class UnicodeEmojiToSprites final : public Localization::IEmojiTransform {
public:
    std::string Transform(std::string text) const override;
};

} // namespace Orvane::UI
