#pragma once

#include <cstdint>

namespace Orvane::Series {

// The state of every episode card, whatever its content type.
enum class ItemCardEpisodeComicState : std::int32_t {
    None = 0,
    InProgress = 1,
    Completed = 2,
    Closed = 3,
    // Shown like InProgress, without the progress bar.
    DailyPass = 4,
};

} // namespace Orvane::Series
