#pragma once

#include <cstdint>

namespace Orvane::Protocol {

// The kinds of cover a title or an episode has, each in its own media collection.
enum class CoverType : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
    Sharing = 2,
    Video = 3,
    VideoHighRes = 4,
    VerticalHighRes = 5,
};

} // namespace Orvane::Protocol
