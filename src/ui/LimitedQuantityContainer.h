#pragma once
#include <string_view>

#include "platform/scene/Component.h"

namespace Orvane::UI {

// Counts items against a maximum: its children, or in manual mode what registers.
class LimitedQuantityContainer : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "LimitedQuantityContainer";

    void SetManualMode(bool value) { _manualMode = value; }
    void SetMaxItems(int value) { _maxItems = value; }
    int MaxItems() const { return _maxItems; }
    int FreeSlots() const { return _maxItems - _currentItems; }
    void Register();
    void Unregister();

    void Awake() override { OnTransformChildrenChanged(); }
    void OnTransformChildrenChanged() override;

private:
    bool _manualMode = false;
    int _maxItems = 3;
    int _currentItems = 0;
};

} // namespace Orvane::UI
