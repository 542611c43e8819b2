/*
 * A small constexpr value type for rectangles, stored as corner and size with the far edges
 * computed on demand. Containment, overlap and intersection are built on those edges and treat
 * rectangles that merely touch as disjoint.
 */
#pragma once

#include "platform/scene/Vector2.h"

#include <algorithm>

namespace Platform {

// Axis-aligned rectangle given by its minimum corner and size (y grows upwards).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) { }
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) { }

    // The corners are not reordered: a maximum below the minimum gives a negative size.
    static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax)
    {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }

    // Half-open: a rect from 0 to 10 contains 0 but not 10, so two rects sharing an edge never
    // both claim a point on it.
    constexpr bool Contains(Vector2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }
    constexpr bool Overlaps(const Rect& o) const
    {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    // Empty when the rectangles do not overlap.
    static constexpr Rect Intersect(const Rect& a, const Rect& b)
    {
        const float x0 = std::max(a.XMin(), b.XMin());
        const float y0 = std::max(a.YMin(), b.YMin());
        const float x1 = std::min(a.XMax(), b.XMax());
        const float y1 = std::min(a.YMax(), b.YMax());
        // Touching counts as empty: 0..10 and 10..20 give x0 = x1 = 10. The result is then the
        // zero rect at the origin, not one at the shared edge.
        if (x1 <= x0 || y1 <= y0)
            return {};
        return MinMax(x0, y0, x1, y1);
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

} // namespace Platform
