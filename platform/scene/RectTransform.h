#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Rect.h"
#include "platform/scene/TransformMatrix.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"

#include <array>

namespace Platform {

// Placement of a node inside its parent's rect. Anchors are fractions of the parent rect;
// the pivot is a fraction of the node's own rect; anchoredPosition is the pivot's offset from
// the anchor reference point and sizeDelta what the rect adds to the anchors' span. Local
// units are canvas units; the world space of a screen-space canvas is screen pixels.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 value);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 value);
    // Keeps the anchored position: the rect moves around the new pivot.
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 value);
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 value);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 value);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 value);
    // Anchors at the parent's corners with no offsets: the rectangle covers its parent.
    void FillParent();
    // Sets sizeDelta so that the rect's size on `axis` becomes `size` with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The node's rect in its own local space (origin at the pivot).
    Rect GetRect() const;

    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 value);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 value);
    // Rotation about z in degrees.
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    void Rotate(float degrees) { SetLocalRotation(_localRotation + degrees); }

    // World space.
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    // Product of the scales up the tree (rotation ignored, as in the engine).
    Vector3 LossyScale() const;

    TransformMatrix LocalToParentMatrix() const;
    TransformMatrix LocalToWorldMatrix() const;
    TransformMatrix WorldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // The axis-aligned world-space box around the four world corners.
    Rect GetWorldRect() const;

    // Screen pixels to the rect's local plane. Screen-space canvases map pixels straight to
    // world space. False when the rect's transform is degenerate.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(Vector3 world) { return world.XY(); }

    RectTransform* ParentRect() const;
    // The parent's rect in the parent's local space; empty for a root.
    Rect ParentRectValue() const;

private:
    friend class Node;
    friend class Canvas;
    friend class Scene;

    // Re-reads the rect size and raises the dimension callbacks down the tree when it moved.
    void DimensionsMaybeChanged();
    void OnParentChangedInternal();
    Vector2 AnchorReference() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100.0f, 100.0f};
    float _localZ = 0.0f;
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    float _localRotation = 0.0f;
    Vector2 _lastSize{100.0f, 100.0f};
};

} // namespace Platform
