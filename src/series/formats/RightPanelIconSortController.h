#pragma once

#include <unordered_set>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Orvane::Series {

class SortOrderView;
class TryOtherFormatsController;

// Keeps the icons of the right-hand column in the order of their priorities, also after the
// other-formats icons changed.
class RightPanelIconSortController : public Platform::Component {
public:
    // Template settings.
    void SetParts(TryOtherFormatsController* controller, Platform::Node* container)
    {
        _tryOtherFormatsController = controller;
        _container = container;
    }

    void Start() override;
    void OnDestroy() override { _viewsUpdated.Reset(); }

    void ApplySort();

private:
    TryOtherFormatsController* _tryOtherFormatsController = nullptr;
    Platform::Node* _container = nullptr;
    std::unordered_set<const Platform::Node*> _knownObjects;
    std::vector<SortOrderView*> _sortOrders;
    Platform::Subscription _viewsUpdated;
};

} // namespace Orvane::Series
