#pragma once

#include <cstdint>

namespace Orvane::Commerce {

// What a screen allows the coin counters to do while it is on top.
enum class CounterInteractivity : std::uint32_t {
    Interactable = 0,
    // A tap on a counter may not open another screen (the shop).
    BlockScreenChanges = 1,
    BlockCountersPanel = 2,
    BlockAll = 3,
    // The screen takes whatever the screens below it ask for; never combined with other flags.
    Inherit = 4,
};

constexpr CounterInteractivity operator|(CounterInteractivity a, CounterInteractivity b)
{
    return static_cast<CounterInteractivity>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr bool HasFlag(CounterInteractivity value, CounterInteractivity flag)
{
    return (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

} // namespace Orvane::Commerce
