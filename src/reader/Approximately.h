#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvane::Reader {

// Equal within a relative 1e-6, with a floor of eight times the smallest float step.
inline bool Approximately(float a, float b)
{
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8);
}

} // namespace Orvane::Reader
