#pragma once

#include "src/backend/resources/TagType.h"

#include <string_view>

namespace Orvane::Protocol {

class TagTypeExtensions final {
public:
    TagTypeExtensions() = delete;

    // The `type` text of tags of the kind; std::invalid_argument "Unknown tag type {0}" otherwise.
    static std::string_view GetTagTypeName(TagType tagType);
    // Whether the number is a content type (the ToonTypeSingle values).
    static bool IdIsContentType(int id);
};

} // namespace Orvane::Protocol
