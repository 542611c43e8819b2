#include "src/backend/resources/TagResourceExtensions.h"

namespace Orvane::Protocol {

std::string TagResourceExtensions::ToDisplayText(const TagResource& tag)
{
    return "<color=" + tag.color + ">" + tag.name + "</color>";
}

} // namespace Orvane::Protocol
