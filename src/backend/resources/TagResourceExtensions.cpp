/*
 * Wraps a tag's name in rich-text colour markup, or logs and returns the bare name when the colour
 * cannot be read.
 */
#include "src/backend/resources/TagResourceExtensions.h"

#include "src/core/logging/Vessik.h"
#include "src/core/util/CommonExtensions.h"

namespace Orvane::Protocol {

std::string TagResourceExtensions::ToDisplayText(const TagResource& tag)
{
    // A colour the text's markup cannot read would show the markup itself.
    const Platform::Color unreadable{-1, -1, -1, -1};
    // A fallback with channels of -1 lets a failed parse be told from real colours such as black
    // or white.
    const Platform::Color parsed = CommonExtensions::ParseHtmlColor(tag.color, unreadable);
    if (tag.color.empty() || parsed == unreadable) {
        Logging::Vessik::LogError("Unable to show tag [" + std::to_string(tag.id) + "] " + tag.name +
                                      " in its color '" + tag.color + "'",
                                  LogChannel);
        return tag.name;
    }
    return "<color=" + tag.color + ">" + tag.name + "</color>";
}

} // namespace Orvane::Protocol
