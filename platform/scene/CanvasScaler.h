#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"

namespace Platform {

// Sets the scale factor of the canvas on its node from the screen size, so a layout made for a
// reference resolution fits any screen.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode UiScaleMode() const { return _scaleMode; }
    void SetUiScaleMode(ScaleMode mode)
    {
        _scaleMode = mode;
        Apply();
    }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 value)
    {
        _referenceResolution = value;
        Apply();
    }
    ScreenMatchMode GetScreenMatchMode() const { return _matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode)
    {
        _matchMode = mode;
        Apply();
    }
    // 0 matches the width, 1 the height, values between blend them logarithmically.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float value)
    {
        _match = value;
        Apply();
    }
    // Used in ConstantPixelSize mode.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float value)
    {
        _scaleFactor = value;
        Apply();
    }
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value)
    {
        _referencePixelsPerUnit = value;
        Apply();
    }

    // The factor for a screen of the given pixel size.
    float ComputeScaleFactor(Vector2 screenSize) const;
    // Pushes the factor to the canvas now (also done at every layout step).
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

private:
    ScaleMode _scaleMode = ScaleMode::ConstantPixelSize;
    Vector2 _referenceResolution{800.0f, 600.0f};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0.0f;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;
};

} // namespace Platform
