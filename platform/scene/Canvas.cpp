/*
 * Finds the canvas that governs a node and sizes a screen-space root canvas to the screen. Changes
 * of render mode or scale, and enabling, lead to DriveRootRect, which writes the RectTransform
 * only for a live overlay root. Lookups walk up the parents and skip disabled canvases, so which
 * canvas counts as root can change when one is switched on or off.
 */
#include "platform/scene/Canvas.h"

#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"

#include <algorithm>

namespace Platform {

void Canvas::SetRenderMode(RenderMode mode)
{
    _renderMode = mode;
    DriveRootRect();
}

void Canvas::SetScaleFactor(float factor)
{
    if (factor <= 0.0f)
        return; // a zero scale would collapse every rect below
    _scaleFactor = factor;
    DriveRootRect();
}

bool Canvas::IsRootCanvas() const
{
    Node* parent = GetNode().Parent();
    return !parent || FindNearest(*parent) == nullptr;
}

Canvas& Canvas::RootCanvas()
{
    Canvas* root = this;
    // The walk goes on past the first match, so the last one kept is the outermost enabled canvas.
    for (Node* n = GetNode().Parent(); n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>(); c && c->Enabled())
            root = c;
    return *root;
}

Canvas* Canvas::FindNearest(const Node& node)
{
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>(); c && c->Enabled())
            return c;
    return nullptr;
}

Canvas* Canvas::FindRoot(const Node& node)
{
    Canvas* nearest = FindNearest(node);
    return nearest ? &nearest->RootCanvas() : nullptr;
}

void Canvas::ForceUpdateCanvases()
{
    if (Scene* scene = Scene::Current())
        scene->RunLayout();
}

void Canvas::OnEnable()
{
    auto& list = GetScene()._canvases;
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
    DriveRootRect();
}

void Canvas::OnDisable()
{
    std::erase(GetScene()._canvases, this);
}

void Canvas::DriveRootRect()
{
    if (!IsActiveAndEnabled() || _renderMode != RenderMode::ScreenSpaceOverlay || !IsRootCanvas())
        return;
    // Screen-space root: world units are pixels, the rect spans the screen in canvas units.
    RectTransform& rt = Transform();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    rt._anchorMin = Vector2::Zero();
    rt._anchorMax = Vector2::Zero();
    rt._pivot = {0.5f, 0.5f};
    rt._localRotation = 0.0f;
    rt._localScale = {_scaleFactor, _scaleFactor, _scaleFactor};
    if (GetNode().Parent())
        rt.SetPosition(Vector3(w * 0.5f, h * 0.5f, 0.0f));
    else
        rt._anchoredPosition = {w * 0.5f, h * 0.5f};
    // Both anchors sit at one point, so the size delta is the full rect size: a 1920x1080 screen
    // at scale 2 gives 960x540, which the local scale brings back to 1920x1080.
    rt.SetSizeDelta({w / _scaleFactor, h / _scaleFactor});
}

} // namespace Platform
