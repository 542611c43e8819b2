#pragma once

#include <cstdint>

namespace Orvane::Analytics {

// The services an event goes to.
enum class AnalyticsOptions : std::int32_t {
    FirebaseEvent = 1,
    AppsflyerEvent = 2,
    All = 3,
};

constexpr bool HasOption(AnalyticsOptions options, AnalyticsOptions option)
{
    return (static_cast<std::int32_t>(options) & static_cast<std::int32_t>(option)) != 0;
}

} // namespace Orvane::Analytics
