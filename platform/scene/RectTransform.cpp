/*
 * Computes where a node's rect lies from its anchors, pivot, offset and size, and converts points
 * between local, parent and world space. Sizes, positions and matrices are worked out on request
 * by walking up the parents, so a change to an ancestor shows at the next read. The one cached
 * value is the last seen size, which setters that can alter the size compare against to decide
 * whether to raise dimension callbacks down the tree.
 */
#include "platform/scene/RectTransform.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace Platform {

RectTransform* RectTransform::ParentRect() const
{
    Node* parent = GetNode().Parent();
    return parent ? &parent->Transform() : nullptr;
}

Rect RectTransform::ParentRectValue() const
{
    const RectTransform* parent = ParentRect();
    return parent ? parent->GetRect() : Rect{};
}

void RectTransform::SetAnchorMin(Vector2 value)
{
    _anchorMin = value;
    DimensionsMaybeChanged();
}

void RectTransform::SetAnchorMax(Vector2 value)
{
    _anchorMax = value;
    DimensionsMaybeChanged();
}

void RectTransform::SetPivot(Vector2 value)
{
    // No size check is needed, because GetRect's size does not depend on the pivot.
    _pivot = value;
}

void RectTransform::SetAnchoredPosition(Vector2 value)
{
    _anchoredPosition = value;
}

void RectTransform::SetSizeDelta(Vector2 value)
{
    _sizeDelta = value;
    DimensionsMaybeChanged();
}

Vector2 RectTransform::OffsetMin() const
{
    return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot);
}

Vector2 RectTransform::OffsetMax() const
{
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 value)
{
    const Vector2 offset = value - OffsetMin();
    // Moves the lower-left corner while the upper-right stays. With pivot 0.5 and an offset of 10,
    // the position moves 5 and the size shrinks by 10, so the far corner moves 5 - 5 = 0. The
    // position is written before SetSizeDelta so that callbacks see the finished placement.
    _anchoredPosition += Vector2::Scale(offset, Vector2::One() - _pivot);
    SetSizeDelta(_sizeDelta - offset);
}

void RectTransform::SetOffsetMax(Vector2 value)
{
    const Vector2 offset = value - OffsetMax();
    // Mirror of SetOffsetMin: weighting by the pivot keeps the lower-left corner in place while
    // the size grows by the offset.
    _anchoredPosition += Vector2::Scale(offset, _pivot);
    SetSizeDelta(_sizeDelta + offset);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = static_cast<int>(axis);
    Vector2 delta = _sizeDelta;
    delta[i] = size - ParentRectValue().Size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    // Written straight to the fields, not through the setters, so callbacks wait for the
    // SetSizeDelta at the end and do not see a half-applied placement.
    _anchorMin[axis] = anchor;
    _anchorMax[axis] = anchor;
    // For the right edge with inset 10, size 40 and pivot 0.5 this is -10 - 20 = -30, so the rect
    // spans -50 to -10 from the parent's right edge.
    _anchoredPosition[axis] = fromEnd ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    Vector2 delta = _sizeDelta;
    delta[axis] = size;
    SetSizeDelta(delta);
}

Rect RectTransform::GetRect() const
{
    // A parent 1080 wide with anchors 0 and 1 and a sizeDelta of -200 gives 880. With equal
    // anchors, or for a root, the size is sizeDelta alone.
    const Vector2 size = Vector2::Scale(ParentRectValue().Size(), _anchorMax - _anchorMin) + _sizeDelta;
    return Rect(-Vector2::Scale(_pivot, size), size);
}

Vector2 RectTransform::AnchorReference() const
{
    const Rect parent = ParentRectValue();
    // The reference lies between the two anchors at the pivot's fraction. It is then offset by the
    // parent's minimum corner, because local space starts at the parent's pivot and not at its
    // corner.
    const Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return parent.Position() + Vector2::Scale(parent.Size(), anchor);
}

Vector3 RectTransform::LocalPosition() const
{
    const Vector2 p = AnchorReference() + _anchoredPosition;
    return {p.x, p.y, _localZ};
}

void RectTransform::SetLocalPosition(Vector3 value)
{
    // Inverse of LocalPosition: the result depends on the current anchors, pivot and parent rect,
    // so changing those later moves the node.
    _anchoredPosition = value.XY() - AnchorReference();
    _localZ = value.z;
}

void RectTransform::SetLocalScale(Vector3 value)
{
    _localScale = value;
}

void RectTransform::SetLocalRotation(float degrees)
{
    _localRotation = degrees;
}

TransformMatrix RectTransform::LocalToParentMatrix() const
{
    return TransformMatrix::TRS(LocalPosition(), _localRotation, _localScale);
}

TransformMatrix RectTransform::LocalToWorldMatrix() const
{
    const RectTransform* parent = ParentRect();
    // The parent's matrix stands on the left so that the node's own transform applies to a point
    // first.
    return parent ? parent->LocalToWorldMatrix() * LocalToParentMatrix() : LocalToParentMatrix();
}

TransformMatrix RectTransform::WorldToLocalMatrix() const
{
    return LocalToWorldMatrix().Inverse();
}

Vector3 RectTransform::Position() const
{
    const RectTransform* parent = ParentRect();
    return parent ? parent->TransformPoint(LocalPosition()) : LocalPosition();
}

void RectTransform::SetPosition(Vector3 world)
{
    const RectTransform* parent = ParentRect();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

float RectTransform::Rotation() const
{
    const RectTransform* parent = ParentRect();
    // A plain sum of angles: it is not wrapped to 0..360, and mirroring by a negative scale is not
    // reflected.
    return parent ? parent->Rotation() + _localRotation : _localRotation;
}

Vector3 RectTransform::LossyScale() const
{
    const RectTransform* parent = ParentRect();
    return parent ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

Vector3 RectTransform::TransformPoint(Vector3 local) const
{
    return LocalToWorldMatrix().MultiplyPoint(local);
}

Vector3 RectTransform::InverseTransformPoint(Vector3 world) const
{
    return WorldToLocalMatrix().MultiplyPoint(world);
}

Vector3 RectTransform::TransformVector(Vector3 local) const
{
    return LocalToWorldMatrix().MultiplyVector(local);
}

Vector3 RectTransform::InverseTransformVector(Vector3 world) const
{
    return WorldToLocalMatrix().MultiplyVector(world);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const
{
    const Rect r = GetRect();
    return {Vector3(r.XMin(), r.YMin()), Vector3(r.XMin(), r.YMax()), Vector3(r.XMax(), r.YMax()),
            Vector3(r.XMax(), r.YMin())};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    const TransformMatrix m = LocalToWorldMatrix();
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners)
        c = m.MultiplyPoint(c);
    return corners;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& local)
{
    const TransformMatrix m = rect.LocalToWorldMatrix();
    // A zero determinant in x and y, as from a scale of 0 on one axis, has no inverse; local is
    // then left untouched.
    if (m.m00 * m.m11 - m.m01 * m.m10 == 0.0f)
        return false;
    local = m.Inverse().MultiplyPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f)).XY();
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint)
{
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local))
        return false;
    const Rect r = rect.GetRect();
    // Inclusive on all four edges, unlike Rect::Contains, so a point exactly on the top or right
    // edge is a hit.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

void RectTransform::DimensionsMaybeChanged()
{
    if (!HasNode())
        return;
    const Vector2 size = GetRect().Size();
    // Ends the walk for this branch: children depend on this rect's size, not on where it lies.
    if (size == _lastSize)
        return;
    // Stored before the callbacks run, so a callback that sets the same size again returns early
    // and does not recurse.
    _lastSize = size;
    Node& node = GetNode();
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& c = node.GetComponentAt(i);
        if (c.IsActiveAndEnabled())
            c.OnRectTransformDimensionsChange();
    }
    // Children are visited even when inactive, which keeps their last seen size current although
    // their callbacks are held back.
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        node.GetChild(i)->Transform().DimensionsMaybeChanged();
}

void RectTransform::OnParentChangedInternal()
{
    // A new parent of another size resizes a stretched node, while one with equal anchors keeps
    // its size and raises nothing.
    DimensionsMaybeChanged();
}

Rect RectTransform::GetWorldRect() const
{
    const auto corners = GetWorldCorners();
    // Rotation can make any corner the extreme one, so all four are compared.
    float xmin = corners[0].x, xmax = corners[0].x, ymin = corners[0].y, ymax = corners[0].y;
    for (const auto& c : corners) {
        xmin = std::min(xmin, c.x);
        xmax = std::max(xmax, c.x);
        ymin = std::min(ymin, c.y);
        ymax = std::max(ymax, c.y);
    }
    return Rect::MinMax(xmin, ymin, xmax, ymax);
}

void RectTransform::FillParent()
{
    // Each step may raise its own callback. A default 100-wide child in a 400-wide parent passes
    // through 300, 500 and 450 before it reaches 400.
    SetAnchorMin({0, 0});
    SetAnchorMax({1, 1});
    SetOffsetMin({0, 0});
    SetOffsetMax({0, 0});
}

} // namespace Platform
