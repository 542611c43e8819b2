#pragma once
#include "platform/scene/ILayoutElement.h"
#include "src/ui/SafeAreaMonitoring.h"

namespace Orvane::UI {

// Interpolates a width or height between two values by the usable screen height (the root
// canvas's height less the chosen insets), between two reference heights.
class SetSizeFromScreenHeightBase : public SafeAreaMonitoring {
public:
    struct Settings {
        float _referenceScreenHeightFrom = 1920.0f;
        float _referenceScreenHeightTo = 2217.0f;
        bool _substractTopSafeArea = true;
        bool _substractBottomSafeArea = false;
        bool _setWidth = false;
        float _widthFrom = 0.0f;
        float _widthTo = 0.0f;
        bool _setHeight = false;
        float _heightFrom = 0.0f;
        float _heightTo = 0.0f;
        bool _isClamped = true;
    };
    Settings& GetSettings() { return _settings; }
    // The editor's refresh action.
    virtual void RefreshNow() { Refresh(true); }

protected:
    void ApplySafeArea(Platform::Rect safeArea) override;
    virtual void SetWidth(float width) = 0;
    virtual void SetHeight(float height) = 0;

private:
    Settings _settings;
};

// Sets its own rectangle's size.
class SetSizeFromScreenHeight : public SetSizeFromScreenHeightBase {
protected:
    void SetWidth(float width) override;
    void SetHeight(float height) override;
};

// Reports the computed size as a layout element; the next layout pass picks it up.
class SetLayoutSizeFromScreenHeight : public SetSizeFromScreenHeightBase, public Platform::ILayoutElement {
public:
    void RefreshNow() override;
    void CalculateLayoutInputHorizontal() override { }
    void CalculateLayoutInputVertical() override { }
    float MinWidth() const override { return _width; }
    float PreferredWidth() const override { return _width; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float MinHeight() const override { return _height; }
    float PreferredHeight() const override { return _height; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return _layoutPriority; }

protected:
    void SetWidth(float width) override { _width = width; }
    void SetHeight(float height) override { _height = height; }

private:
    float _width = 0.0f;
    float _height = 0.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
    int _layoutPriority = 1;
};

} // namespace Orvane::UI
