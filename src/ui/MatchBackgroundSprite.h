#pragma once

#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "platform/ui/IMeshModifier.h"

namespace Orvane::UI {

// Maps its graphic's texture coordinates to where the graphic lies over a background rectangle,
// so a blurred copy of the background lines up with it; optionally fades the graphic out along
// a direction. The graphic must use a full-rectangle mesh.
class MatchBackgroundSprite final : public Platform::Component, public Platform::IMeshModifier {
public:
    Platform::RectTransform* Background() const { return _background; }
    void SetBackground(Platform::RectTransform* background);
    void SetAlphaGradient(bool add, Platform::Vector2 direction = Platform::Vector2(0.0f, -1.0f));
    void SetUpdateEveryFrame(bool value) { _updateEveryFrame = value; }

    // Marks the graphic's vertices for a rebuild.
    void UpdateVertices();

    void ModifyMesh(Platform::VertexHelper& mesh) override;
    void LateUpdate() override;
    void OnRectTransformDimensionsChange() override { UpdateVertices(); }

private:
    Platform::RectTransform* _background = nullptr;
    bool _addAlphaGradient = true;
    Platform::Vector2 _alphaGradientDirection{0.0f, -1.0f};
    bool _updateEveryFrame = false;
    std::array<Platform::Vector3, 4> Corners{};
    std::array<Platform::Vector3, 4> BgCorners{};
};

} // namespace Orvane::UI
