#include "src/ui/ConformingSafeAreaMonitoring.h"

#include <cmath>

namespace Orvane::UI {

void ConformingSafeAreaMonitoring::SetFlag(bool& flag, bool value)
{
    if (flag == value)
        return;
    flag = value;
    Refresh(true);
}

Platform::RectOffset ConformingSafeAreaMonitoring::ExpandedPadding(const Platform::RectOffset& original) const
{
    // nearbyint follows the default rounding mode, which sends halves to the even neighbour.
    return {
        std::nearbyint(original.left + (_conformLeft ? Left() : 0.0f)),
        std::nearbyint(original.right + (_conformRight ? Right() : 0.0f)),
        std::nearbyint(original.top + (_conformTop ? Top() : 0.0f)),
        std::nearbyint(original.bottom + (_conformBottom ? Bottom() : 0.0f)),
    };
}

} // namespace Orvane::UI
