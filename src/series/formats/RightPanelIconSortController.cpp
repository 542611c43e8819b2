/*
 * Collects the sortable children of one container and rewrites their sibling indices by ascending
 * priority, once at start and again on each update event of the other-formats controller.
 */
#include "src/series/formats/RightPanelIconSortController.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "src/series/formats/SortOrderView.h"
#include "src/series/formats/TryOtherFormatsController.h"

namespace Orvane::Series {

void RightPanelIconSortController::Start()
{
    if (_tryOtherFormatsController)
        _viewsUpdated = _tryOtherFormatsController->OnViewsUpdated().Subscribe([this] { ApplySort(); });
    ApplySort();
}

void RightPanelIconSortController::ApplySort()
{
    if (!_container)
        return;
    for (const auto& child : _container->Children()) {
        // Each child is examined a single time, so repeated calls add only newcomers to the list.
        if (!_knownObjects.insert(child.get()).second)
            continue;
        if (auto* order = child->GetComponent<SortOrderView>())
            _sortOrders.push_back(order);
    }
    // Stable, so icons of equal priority keep their order: 3, 1, 10, 10 becomes 1, 3, 10, 10
    // without swapping the tens.
    std::stable_sort(_sortOrders.begin(), _sortOrders.end(),
                     [](const SortOrderView* a, const SortOrderView* b) { return a->Priority() < b->Priority(); });
    for (std::size_t i = 0; i < _sortOrders.size(); ++i)
        _sortOrders[i]->GetNode().SetSiblingIndex(static_cast<int>(i));
}

} // namespace Orvane::Series
