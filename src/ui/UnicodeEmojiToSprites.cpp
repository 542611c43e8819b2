#include "src/ui/UnicodeEmojiToSprites.h"

namespace Orvane::UI {

std::string UnicodeEmojiToSprites::Transform(std::string text) const
{
    return text;
}

} // namespace Orvane::UI
