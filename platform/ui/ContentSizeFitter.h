/*
 * Declares a component with one fit mode per axis: its layout setters apply the sizes, while
 * enabling, disabling and dimension changes only request a rebuild.
 */
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ILayoutController.h"

namespace Platform {

// Sizes its own rectangle to the minimum or preferred size its layout elements report.
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return _fit[0]; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return _fit[1]; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void Fit(int axis);
    void SetDirty();

    // Index 0 is horizontal and 1 vertical, matching the axis given to Fit. Both start
    // Unconstrained, so a new fitter resizes nothing.
    FitMode _fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace Platform
