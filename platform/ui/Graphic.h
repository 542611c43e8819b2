#pragma once

#include <memory>

#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/ICanvasElement.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Vector2.h"
#include "platform/ui/VertexHelper.h"

namespace Platform {

class Canvas;

// Base of everything drawn on a canvas: a colour, a material, a mesh built from the rectangle and
// rebuilt at the frame's layout step once marked dirty, and whether it takes pointer hits.
class Graphic : public Component, public ICanvasElement {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);
    // Shortcut used by fades: changes only the alpha of the colour.
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }

    // A tint over the built vertex colours (selection transitions use it); white leaves the mesh as
    // built and changing it rebuilds nothing.
    const Color& RendererColor() const { return _rendererColor; }
    void SetRendererColor(const Color& color) { _rendererColor = color; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // The material set on this graphic, or the shared default one when none is set.
    const std::shared_ptr<Material>& GetMaterial() const;
    void SetMaterial(std::shared_ptr<Material> material);
    static const std::shared_ptr<Material>& DefaultMaterial();

    // The texture the mesh samples; none for a plain colour.
    virtual const Texture* MainTexture() const { return nullptr; }

    void SetVerticesDirty();
    void SetMaterialDirty();
    void SetAllDirty();
    bool IsVerticesDirty() const { return _verticesDirty; }
    bool IsMaterialDirty() const { return _materialDirty; }

    // The last built mesh, in the rectangle's local space, after every mesh modifier ran.
    const VertexHelper& Mesh() const { return _mesh; }
    // Builds the mesh now (the layout step does it for dirty graphics).
    void UpdateGeometry();

    // True when the graphic takes a pointer hit at the screen point: a raycast target that is
    // active, not hidden from input by a canvas group, inside its rectangle and every clipping mask.
    bool Raycast(Vector2 screenPoint) const;
    // The colour alpha times the alpha of the canvas groups above it.
    float AlphaInHierarchy() const;

    Canvas* GetCanvas() const;
    // The rectangle in local space, snapped to nothing (headless rendering needs no pixel snapping).
    Rect GetPixelAdjustedRect() const;

    void Rebuild(CanvasUpdate stage) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

protected:
    // Fills the mesh; the base draws one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& mesh);
    Color32 VertexColor() const { return _color.ToColor32(); }
    // Adds the rectangle as one quad whose corners take the texture coordinates uvMin..uvMax.
    static void AddQuad(VertexHelper& mesh, const Rect& rect, Vector2 uvMin, Vector2 uvMax, Color32 color);

private:
    void Register();

    Color _color = Color::White();
    Color _rendererColor = Color::White();
    bool _raycastTarget = true;
    std::shared_ptr<Material> _material;
    bool _verticesDirty = true;
    bool _materialDirty = true;
    VertexHelper _mesh;
};

} // namespace Platform
