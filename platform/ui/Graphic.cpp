/*
 * Tracks what changed on a graphic and defers the work: setters and size changes raise a dirty
 * flag and queue the graphic with its scene's canvas updates, and Rebuild later regenerates the
 * mesh at the pre-render stage. The mesh comes from OnPopulateMesh and then passes through the
 * modifiers on the same node. Hit tests use the rectangle, canvas groups and masks, not the mesh.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/Canvas.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IMeshModifier.h"
#include "platform/ui/Mask.h"

namespace Platform {

// An equal colour returns early, so setting the same value each frame costs no mesh rebuild.
void Graphic::SetColor(const Color& color)
{
    if (color.r == _color.r && color.g == _color.g && color.b == _color.b && color.a == _color.a) {
        return;
    }
    _color = color;
    SetVerticesDirty();
}

const std::shared_ptr<Material>& Graphic::DefaultMaterial()
{
    // One instance, created on first use, serves every graphic without its own material, so a
    // change to it reaches them all.
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->SetName("Default UI Material");
        return m;
    }();
    return material;
}

const std::shared_ptr<Material>& Graphic::GetMaterial() const
{
    return _material ? _material : DefaultMaterial();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material)
{
    if (material == _material) {
        return;
    }
    _material = std::move(material);
    SetMaterialDirty();
}

void Graphic::Register()
{
    // Setters may run before the graphic has a node or while it is inactive. The flag then stays
    // raised without queueing, and OnEnable queues the graphic later.
    if (HasNode() && IsActiveAndEnabled()) {
        GetScene().CanvasUpdates().RegisterForGraphicRebuild(*this);
    }
}

void Graphic::SetVerticesDirty()
{
    _verticesDirty = true;
    Register();
}

void Graphic::SetMaterialDirty()
{
    _materialDirty = true;
    Register();
}

void Graphic::SetAllDirty()
{
    _verticesDirty = true;
    _materialDirty = true;
    Register();
}

void Graphic::OnEnable()
{
    SetAllDirty();
}

void Graphic::OnDisable()
{
    GetScene().CanvasUpdates().UnregisterForGraphicRebuild(*this);
}

void Graphic::OnRectTransformDimensionsChange()
{
    SetVerticesDirty();
}

void Graphic::Rebuild(CanvasUpdate stage)
{
    if (stage != CanvasUpdate::PreRender) {
        return;
    }
    if (_verticesDirty) {
        UpdateGeometry();
    }
    _materialDirty = false;
}

void Graphic::UpdateGeometry()
{
    // Lowered before building, so a change made by OnPopulateMesh or a modifier raises it again
    // instead of being lost.
    _verticesDirty = false;
    _mesh.Clear();
    OnPopulateMesh(_mesh);
    const Node& node = GetNode();
    // Modifiers run in component order, each working on the result of the one before, so
    // reordering components can change the mesh.
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.GetComponentAt(i);
        auto* modifier = dynamic_cast<IMeshModifier*>(&component);
        if (modifier != nullptr && component.IsActiveAndEnabled()) {
            modifier->ModifyMesh(_mesh);
        }
    }
}

Rect Graphic::GetPixelAdjustedRect() const
{
    return Transform().GetRect();
}

void Graphic::AddQuad(VertexHelper& mesh, const Rect& r, Vector2 uvMin, Vector2 uvMax, Color32 c)
{
    mesh.AddQuad({UIVertex{Vector3(r.XMin(), r.YMin()), c, Vector2(uvMin.x, uvMin.y), {}},
                  UIVertex{Vector3(r.XMin(), r.YMax()), c, Vector2(uvMin.x, uvMax.y), {}},
                  UIVertex{Vector3(r.XMax(), r.YMax()), c, Vector2(uvMax.x, uvMax.y), {}},
                  UIVertex{Vector3(r.XMax(), r.YMin()), c, Vector2(uvMax.x, uvMin.y), {}}});
}

void Graphic::OnPopulateMesh(VertexHelper& mesh)
{
    AddQuad(mesh, GetPixelAdjustedRect(), Vector2(0, 0), Vector2(1, 1), VertexColor());
}

bool Graphic::Raycast(Vector2 screenPoint) const
{
    // The graphic's own checks come before the walks through the hierarchy. Its colour alpha is
    // not consulted here, so fading the colour to zero does not by itself stop hits.
    if (!_raycastTarget || !IsActiveAndEnabled() || IsDestroyed()) {
        return false;
    }
    const Node& node = GetNode();
    if (!CanvasGroup::BlocksRaycastsInHierarchy(node)) {
        return false;
    }
    if (!RectTransform::RectangleContainsScreenPoint(Transform(), screenPoint)) {
        return false;
    }
    return Mask::IsPointVisible(node, screenPoint);
}

float Graphic::AlphaInHierarchy() const
{
    // The renderer tint is left out: colour alpha 0.5 under groups totalling 0.5 gives 0.25,
    // whatever the tint.
    return _color.a * CanvasGroup::AlphaInHierarchy(GetNode());
}

Canvas* Graphic::GetCanvas() const
{
    return Canvas::FindNearest(GetNode());
}

} // namespace Platform
