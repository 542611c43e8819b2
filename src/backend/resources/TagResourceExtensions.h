#pragma once

#include "src/backend/records/TagResource.h"

#include <string>

namespace Orvane::Protocol {

class TagResourceExtensions final {
public:
    TagResourceExtensions() = delete;

    // The tag's name as rich text in the tag's colour.
    static std::string ToDisplayText(const TagResource& tag);
};

} // namespace Orvane::Protocol
