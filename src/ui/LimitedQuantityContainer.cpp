/*
 * Keeps the number of occupied slots: recounted from the node's children by default, or moved one
 * step per call in manual mode, where child changes are ignored.
 */
#include "src/ui/LimitedQuantityContainer.h"

#include <algorithm>

#include "src/core/logging/Vessik.h"

namespace Orvane::UI {

void LimitedQuantityContainer::OnTransformChildrenChanged()
{
    if (!_manualMode)
        _currentItems = static_cast<int>(GetNode().ChildCount());
}

void LimitedQuantityContainer::Register()
{
    if (!_manualMode) {
        Logging::Vessik::LogError("Trying to register item in container but manual mode is disabled!", LogChannel);
        return;
    }
    // Clamping keeps the count between 0 and the maximum: at 3 of 3 another call leaves 3.
    _currentItems = std::clamp(_currentItems + 1, 0, _maxItems);
}

void LimitedQuantityContainer::Unregister()
{
    if (!_manualMode) {
        Logging::Vessik::LogError("Trying to unregister item in container but manual mode is disabled!", LogChannel);
        return;
    }
    _currentItems = std::clamp(_currentItems - 1, 0, _maxItems);
}

} // namespace Orvane::UI
