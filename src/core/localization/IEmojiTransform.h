#pragma once

#include <string>

namespace Orvane::Localization {

// Turns the emoji of a looked-up text into what the text rendering shows for them; the
// rendering layer above core provides it.
class IEmojiTransform {
public:
    virtual ~IEmojiTransform() = default;

    virtual std::string Transform(std::string text) const = 0;
};

} // namespace Orvane::Localization
