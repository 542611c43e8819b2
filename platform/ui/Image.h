#pragma once

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Platform {

// Draws a sprite tinted by the colour: stretched (Simple), nine-sliced by the sprite's border
// (Sliced) or cut to a fill amount (Filled). Without a sprite it draws the plain colour.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Where a fill starts: left or bottom, right or top.
    enum class FillOrigin { Start = 0, End = 1 };

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);

    Type GetType() const { return _type; }
    void SetType(Type type);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value);
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool value);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin);
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float value);

    // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference value.
    float PixelsPerUnit() const;
    // Makes the rectangle the sprite's size in canvas units (anchors collapsed to anchorMin).
    void SetNativeSize();

    const Texture* MainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    void Simple(VertexHelper& mesh) const;
    void Sliced(VertexHelper& mesh) const;
    void Filled(VertexHelper& mesh) const;
    Rect DrawingRect() const;

    std::shared_ptr<Sprite> _sprite;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Horizontal;
    FillOrigin _fillOrigin = FillOrigin::Start;
    float _fillAmount = 1.0f;
    float _pixelsPerUnitMultiplier = 1.0f;
};

} // namespace Platform
