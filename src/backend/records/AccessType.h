#pragma once

#include <cstdint>

namespace Orvane::Protocol {

// How an episode is unlocked. AddPass is the ad pass.
enum class AccessType : std::int32_t {
    Coins = 0,
    DailyPass = 1,
    AddPass = 2,
};

} // namespace Orvane::Protocol
