#pragma once

#include <cstdint>

namespace Orvane::Protocol {

// The kinds of tag.
enum class TagType : std::int32_t {
    Genre = 0,
    Generic = 1,
    ContentType = 2,
};

} // namespace Orvane::Protocol
