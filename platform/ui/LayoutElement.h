/*
 * Answers the layout system with fixed numbers: the setters store a value and mark the layout for
 * rebuild, and the getters hand the same values back when sizes are asked for. Nothing is
 * measured, so the two calculate steps are empty.
 */
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ILayoutElement.h"

namespace Platform {

// Sizes a template gives a node for layout groups, overriding what its other components
// report (priority 1 beats the default 0). A value below zero leaves that size to the others.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool value);
    void SetMinWidth(float value) { Set(_minWidth, value); }
    void SetMinHeight(float value) { Set(_minHeight, value); }
    void SetPreferredWidth(float value) { Set(_preferredWidth, value); }
    void SetPreferredHeight(float value) { Set(_preferredHeight, value); }
    void SetFlexibleWidth(float value) { Set(_flexibleWidth, value); }
    void SetFlexibleHeight(float value) { Set(_flexibleHeight, value); }
    void SetLayoutPriority(int value);

    void CalculateLayoutInputHorizontal() override { }
    void CalculateLayoutInputVertical() override { }
    float MinWidth() const override { return _minWidth; }
    float PreferredWidth() const override { return _preferredWidth; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return _layoutPriority; }

    // Switching the element on or off, or moving it to another parent, changes which sizes count,
    // so the layout is marked even though no stored value changed.
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnTransformParentChanged() override { SetDirty(); }

private:
    // Takes the member by reference, so the six size setters share one comparison and one call to
    // SetDirty.
    void Set(float& field, float value);
    void SetDirty();

    bool _ignoreLayout = false;
    // All six sizes start at -1, so a new element overrides none of them until a setter is called.
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
    int _layoutPriority = 1;
};

} // namespace Platform
