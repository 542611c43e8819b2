#include "platform/runtime/LogText.h"

namespace Platform {

std::string CapLoggedText(std::string_view text)
{
    if (text.size() <= LoggedTextLimit)
        return std::string(text);
    std::size_t cut = LoggedTextLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    std::string capped(text.substr(0, cut));
    capped += "... (" + std::to_string(text.size()) + " characters)";
    return capped;
}

} // namespace Platform
