#pragma once

#include "src/backend/records/TagResource.h"

#include <string>
#include <string_view>

namespace Orvane::Protocol {

class TagResourceExtensions final {
public:
    static constexpr std::string_view LogChannel = "TagResourceExtensions";

    TagResourceExtensions() = delete;

    // The tag's name as rich text in the tag's colour; the plain name (logged) when the colour
    // is empty or not one the markup reads.
    static std::string ToDisplayText(const TagResource& tag);
};

} // namespace Orvane::Protocol
