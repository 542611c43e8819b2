#pragma once

#include <span>
#include <vector>

#include "platform/input/PointerEventData.h"
#include "platform/scene/Component.h"

namespace Platform {

// A component that finds what a pointer is over. Enabled raycasters are registered for the
// event system, which asks each of them and merges the hits in drawing order.
class BaseRaycaster : public Component {
public:
    // Appends the hits under eventData.position, any order; the event system sorts them.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    // Raycasters with larger priorities come first (canvas sorting order for graphic raycasters).
    virtual int SortOrderPriority() const { return 0; }

    static std::span<BaseRaycaster* const> All();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform
