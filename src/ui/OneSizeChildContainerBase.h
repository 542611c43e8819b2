/*
 * Declares a container that resizes its children whenever it wakes, its children or parent change,
 * or its own rectangle does. The two subclasses differ only in how they work out the size.
 */
#pragma once
#include <string_view>

#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"

namespace Platform {
class FlowLayoutGroup;
class HorizontalLayoutGroup;
}

namespace Orvane::UI {

// Gives every child the same size so that they share a row. A size component below 0 leaves
// that dimension alone.
class OneSizeChildContainerBase : public Platform::Component {
public:
    void Awake() override { Apply(); }
    void OnTransformChildrenChanged() override { Apply(); }
    void OnTransformParentChanged() override { Apply(); }
    void OnRectTransformDimensionsChange() override { Apply(); }
    void Apply();

protected:
    // Returning false makes Apply leave the children untouched, so size need not be written then.
    virtual bool TryCalculateChildSize(Platform::Vector2& size) const = 0;
};

class OneSizeChildHorizontalContainer : public OneSizeChildContainerBase {
public:
    static constexpr std::string_view LogChannel = "OneSizeChildHorizontalContainer";

protected:
    bool TryCalculateChildSize(Platform::Vector2& size) const override;
};

class OneSizeChildFlowContainer : public OneSizeChildContainerBase {
public:
    static constexpr std::string_view LogChannel = "OneSizeChildFlowContainer";
    // Only stores the cap; the children follow at the next Apply. Zero or less switches the sizing
    // off.
    void SetMaxInRow(int value) { _maxInRow = value; }

protected:
    bool TryCalculateChildSize(Platform::Vector2& size) const override;

private:
    int _maxInRow = 3;
};

} // namespace Orvane::UI
