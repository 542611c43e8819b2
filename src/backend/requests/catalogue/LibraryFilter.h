#pragma once

#include <cstdint>

namespace Orvane::Protocol {

// Which part of the personal library a library request asks for.
enum class LibraryFilter : std::int32_t {
    Expiring = 0, // titles whose access runs out
    Favorites = 1,
    Viewed = 2, // titles the user has opened
};

} // namespace Orvane::Protocol
