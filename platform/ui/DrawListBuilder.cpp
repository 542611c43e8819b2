#include "platform/ui/DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/runtime/EngineLog.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRenderTarget.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"

namespace Platform {

namespace {

// Sibling indices from the scene root down, so canvases compare in hierarchy order.
void HierarchyKey(const Scene& scene, const Node& node, std::vector<int>& key)
{
    key.clear();
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        if (n->Parent() != nullptr) {
            key.push_back(n->GetSiblingIndex());
            continue;
        }
        const auto roots = scene.Roots();
        const auto it = std::find_if(roots.begin(), roots.end(), [n](const auto& r) { return r.get() == n; });
        key.push_back(static_cast<int>(it - roots.begin()));
    }
    std::reverse(key.begin(), key.end());
}

std::uint8_t ScaleByte(std::uint8_t value, float factor)
{
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(value) * factor));
}

// Corners a b c d in order around a rectangle whose sides follow the axes.
bool IsAxisAlignedRectangle(const std::vector<DrawVertex>& v, std::uint32_t first, int a, int b, int c, int d)
{
    const DrawVertex& p = v[first + a];
    const DrawVertex& q = v[first + b];
    const DrawVertex& r = v[first + c];
    const DrawVertex& s = v[first + d];
    const bool verticalFirst = p.x == q.x && q.y == r.y && r.x == s.x && s.y == p.y;
    const bool horizontalFirst = p.y == q.y && q.x == r.x && r.y == s.y && s.x == p.x;
    return verticalFirst || horizontalFirst;
}

// The software renderer draws an untextured (a b d)(b c d) rectangle with a at the bottom left
// and c at the top right (y down) as the fill of the rectangle at the truncated top-left corner
// and truncated size. Sent in that form, the rectangle is on whole pixels with the same pixels.
// A quad whose corners other triangles share, of another orientation or thinner than a pixel is
// left as it is.
// True when the mesh is rectangles alone, all of them now on whole pixels.
bool SnapPlainRectangles(std::vector<DrawVertex>& v, const std::vector<int>& indices, std::vector<int>& uses)
{
    bool all = indices.size() % 6 == 0;
    const auto count = static_cast<int>(v.size());
    uses.assign(v.size(), 0);
    for (int i : indices) {
        if (i >= 0 && i < count) {
            ++uses[static_cast<std::size_t>(i)];
        }
    }
    for (std::size_t t = 0; t + 5 < indices.size(); t += 6) {
        const int* q = &indices[t];
        if (q[3] != q[2] || q[5] != q[0]) {
            all = false;
            continue;
        }
        const int ia = q[0], ib = q[1], ic = q[2], id = q[4];
        const bool inRange = ia >= 0 && ia < count && ib >= 0 && ib < count && ic >= 0 && ic < count && id >= 0 &&
                             id < count && ia != ib && ia != ic && ia != id && ib != ic && ib != id && ic != id;
        if (!inRange) {
            all = false;
            continue;
        }
        DrawVertex& a = v[static_cast<std::size_t>(ia)];
        DrawVertex& b = v[static_cast<std::size_t>(ib)];
        DrawVertex& c = v[static_cast<std::size_t>(ic)];
        DrawVertex& d = v[static_cast<std::size_t>(id)];
        const bool alone = uses[static_cast<std::size_t>(ia)] == 2 && uses[static_cast<std::size_t>(ib)] == 1 &&
                           uses[static_cast<std::size_t>(ic)] == 2 && uses[static_cast<std::size_t>(id)] == 1;
        const bool oriented = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y && a.x <= c.x && b.y <= a.y;
        // Thinner than a pixel, the rectangle goes to SDL as triangles, which cover the pixels whose
        // centres they hold: no fill rule to snap to.
        const bool wholePixel = c.x - a.x >= 1.0f && a.y - b.y >= 1.0f;
        if (!alone || !oriented || !wholePixel) {
            all = false;
            continue;
        }
        const float x = std::trunc(a.x);
        const float y = std::trunc(b.y);
        const float right = x + std::trunc(c.x - a.x);
        const float bottom = y + std::trunc(a.y - b.y);
        a.x = b.x = x;
        c.x = d.x = right;
        b.y = c.y = y;
        a.y = d.y = bottom;
    }
    return all;
}

} // namespace

void DrawListBuilder::CollectCanvases(Scene& scene)
{
    _canvases.clear();
    for (Canvas* canvas : scene.Canvases()) {
        if (canvas->IsActiveAndEnabled() && !canvas->IsDestroyed() &&
            (canvas->IsRootCanvas() || canvas->OverrideSorting())) {
            _canvases.push_back(canvas);
        }
    }
    _orderKeys.resize(_canvases.size());
    for (std::size_t i = 0; i < _canvases.size(); ++i) {
        HierarchyKey(scene, _canvases[i]->GetNode(), _orderKeys[i]);
    }
    _order.resize(_canvases.size());
    std::iota(_order.begin(), _order.end(), std::size_t{0});
    std::sort(_order.begin(), _order.end(), [this](std::size_t a, std::size_t b) {
        const int sa = _canvases[a]->SortingOrder();
        const int sb = _canvases[b]->SortingOrder();
        return sa != sb ? sa < sb : _orderKeys[a] < _orderKeys[b];
    });
}

void DrawListBuilder::Build(Scene& scene, int width, int height, DrawList& screen, std::vector<TargetList>& targets)
{
    screen.Clear();
    screen.SetTargetSize(width, height);
    _lastList = nullptr;
    CollectCanvases(scene);
    std::size_t used = 0;
    for (std::size_t index : _order) {
        Canvas& canvas = *_canvases[index];
        const Node& root = canvas.GetNode();
        auto* target = root.GetComponent<CanvasRenderTarget>();
        if (target != nullptr && target->IsActiveAndEnabled()) {
            const auto& texture = target->GetTexture();
            const Rect r = root.Transform().GetWorldRect();
            if (!texture || texture->IsDestroyed() || r.width <= 0.0f || r.height <= 0.0f) {
                continue;
            }
            if (targets.size() <= used) {
                targets.emplace_back();
            }
            TargetList& entry = targets[used++];
            entry.texture = texture;
            entry.list.Clear();
            entry.list.SetTargetSize(texture->Width(), texture->Height());
            const Mapping map{r.XMin(), r.YMax(), static_cast<float>(texture->Width()) / r.width,
                              static_cast<float>(texture->Height()) / r.height};
            Visit(root, root, 1.0f, std::nullopt, map, entry.list);
            continue;
        }
        const Mapping map{0.0f, static_cast<float>(height), 1.0f, 1.0f};
        Visit(root, root, 1.0f, std::nullopt, map, screen);
    }
    targets.resize(used);
}

void DrawListBuilder::Visit(const Node& node, const Node& canvasRoot, float alpha, const std::optional<Rect>& clip,
                            const Mapping& map, DrawList& out)
{
    if (!node.ActiveInHierarchy()) {
        return;
    }
    const Mask* mask = nullptr;
    bool clipper = false;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component& component = node.GetComponentAt(i);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        if (&node != &canvasRoot) {
            if (auto* canvas = dynamic_cast<const Canvas*>(&component); canvas && canvas->OverrideSorting()) {
                return; // drawn on its own, in its sorting order
            }
        }
        if (auto* group = dynamic_cast<const CanvasGroup*>(&component)) {
            alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
        }
        if (Mask::IsActiveClipper(component)) {
            clipper = true;
            if (auto* m = dynamic_cast<const Mask*>(&component)) {
                mask = m;
            }
        }
    }

    DrawClip pixels;
    if (clip) {
        const float x0 = (clip->XMin() - map.ox) * map.sx;
        const float x1 = (clip->XMax() - map.ox) * map.sx;
        const float y0 = (map.oy - clip->YMax()) * map.sy;
        const float y1 = (map.oy - clip->YMin()) * map.sy;
        pixels.x = static_cast<int>(std::lround(x0));
        pixels.y = static_cast<int>(std::lround(y0));
        pixels.width = static_cast<int>(std::lround(x1)) - pixels.x;
        pixels.height = static_cast<int>(std::lround(y1)) - pixels.y;
    }

    for (std::size_t i = 0; i < node.ComponentCount() && alpha > 0.0f; ++i) {
        auto* graphic = dynamic_cast<const Graphic*>(&node.GetComponentAt(i));
        if (graphic == nullptr || !graphic->IsActiveAndEnabled()) {
            continue;
        }
        if (mask != nullptr && !mask->ShowMaskGraphic()) {
            continue;
        }
        const VertexHelper& mesh = graphic->Mesh();
        const auto& vertices = mesh.Vertices();
        const auto& indices = mesh.Indices();
        if (indices.empty()) {
            continue;
        }
        const Texture* texture = graphic->MainTexture();
        if (texture != nullptr && texture->IsDestroyed()) {
            texture = nullptr;
        }
        const TransformMatrix m = graphic->Transform().LocalToWorldMatrix();
        const Color& tint = graphic->RendererColor();
        const bool tinted = !(tint.r == 1.0f && tint.g == 1.0f && tint.b == 1.0f);
        const float a = alpha * std::clamp(tint.a, 0.0f, 1.0f);
        _points.clear();
        for (const UIVertex& v : vertices) {
            const Vector3 p = m.MultiplyPoint(v.position);
            Color32 c = v.color;
            if (tinted) {
                c.r = ScaleByte(c.r, std::clamp(tint.r, 0.0f, 1.0f));
                c.g = ScaleByte(c.g, std::clamp(tint.g, 0.0f, 1.0f));
                c.b = ScaleByte(c.b, std::clamp(tint.b, 0.0f, 1.0f));
            }
            if (a < 1.0f) {
                c.a = ScaleByte(c.a, a);
            }
            _points.push_back(DrawVertex{(p.x - map.ox) * map.sx, (map.oy - p.y) * map.sy, c, v.uv0.x, 1.0f - v.uv0.y});
        }
        // On whole pixels a bar whose end is in motion, or an edge off by a rounding error, is no
        // new frame until its pixels change, and an opaque batch is filled instead of blended.
        const bool opaqueRectangles =
            texture == nullptr && SnapPlainRectangles(_points, indices, _uses) &&
            std::all_of(_points.begin(), _points.end(), [](const DrawVertex& v) { return v.color.a == 255; });
        // Opaque rectangles keep a batch apart from other plain geometry, so that a translucent
        // one beside a full-screen backdrop does not have the backdrop blended too.
        if (&out != _lastList) {
            _lastList = &out;
        } else if (texture == nullptr && opaqueRectangles != _lastOpaque) {
            out.EndBatch();
        }
        _lastOpaque = opaqueRectangles;
        const std::uint32_t first =
            out.Begin(texture, texture ? texture->Id() : 0, texture ? texture->ContentVersion() : 0,
                      clip ? &pixels : nullptr, texture && texture->Filter() == FilterMode::Point);
        for (const DrawVertex& v : _points) {
            out.AddVertex(v);
        }
        const auto count = static_cast<int>(vertices.size());
        const auto valid = [count](int i) { return i >= 0 && i < count; };
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            int a = indices[t], b = indices[t + 1], c = indices[t + 2];
            if (!valid(a) || !valid(b) || !valid(c)) {
                continue; // a broken mesh loses the triangle, not the frame
            }
            // A rectangle built as (a b c)(c d a) is sent split along b-d instead: SDL's software
            // renderer recognises that form and copies it instead of rasterising two triangles.
            if (t + 5 < indices.size() && indices[t + 3] == c && indices[t + 5] == a && valid(indices[t + 4]) &&
                IsAxisAlignedRectangle(out.Vertices(), first, a, b, c, indices[t + 4])) {
                const int d = indices[t + 4];
                const std::uint32_t quad[6] = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                               static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(b),
                                               static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(d)};
                for (std::uint32_t q : quad) {
                    out.AddIndex(first + q);
                }
                t += 3;
                continue;
            }
            out.AddIndex(first + static_cast<std::uint32_t>(a));
            out.AddIndex(first + static_cast<std::uint32_t>(b));
            out.AddIndex(first + static_cast<std::uint32_t>(c));
        }
    }

    std::optional<Rect> childClip = clip;
    if (clipper) {
        if (mask != nullptr && !_maskNoted) {
            if (auto* image = node.GetComponent<Image>(); image != nullptr && IsAlive(image->GetSprite())) {
                _maskNoted = true;
                EngineLog::Log("Masks clip to their rectangle: the shape of the mask sprite on '" + node.Name() +
                               "' is not used");
            }
        }
        const Rect r = node.Transform().GetWorldRect();
        childClip = clip ? Rect::Intersect(*clip, r) : r;
        if (childClip->width <= 0.0f || childClip->height <= 0.0f) {
            return; // everything below is clipped away
        }
    }
    for (const auto& child : node.Children()) {
        Visit(*child, canvasRoot, alpha, childClip, map, out);
    }
}

} // namespace Platform
