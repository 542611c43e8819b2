#pragma once

#include <cmath>

namespace Orvane::UI {

// The carousels round to the nearest whole panel with halves going to the even neighbour,
// so a strip stopped exactly between two panels settles the same way every time.
inline int NearestPanel(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

} // namespace Orvane::UI
