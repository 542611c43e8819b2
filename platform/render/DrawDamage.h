#pragma once

#include <cstddef>
#include <vector>

#include "platform/render/DrawList.h"

namespace Platform {

// Finds the part of the target where two successive draw lists can give different pixels, so
// only that part is drawn again over the kept previous frame. Outside the region every pixel is
// touched by the same batches in the same order in both lists, hence keeps its colour.
// Allocation-light: the batch bounds of the list last measured are kept for the next call.
class DrawDamage {
public:
    // Measures `after` (the list about to be drawn) against `before` (the list drawn last, which
    // the previous call measured) and finds the region that must be drawn again. False when the
    // whole target has to be drawn: nothing measured before, another target size, or a region
    // too large to be worth a partial draw.
    bool Compare(const DrawList& before, const DrawList& after);
    // The next Compare draws the whole target (the kept frame is no longer what the lists say).
    void Forget() { _measured = false; }

    // What the last true Compare found (may be empty: nothing on the target changes).
    const DrawClip& Region() const { return _region; }
    // A batch of opaque rectangles that fills the whole region: nothing before it shows there,
    // so a partial draw starts with it and needs no clear.
    bool Covered() const { return _covered; }
    std::size_t FirstShown() const { return _firstShown; }

    // Pixels each batch of the list last compared may touch (empty when none): the drawer skips
    // batches that miss the region.
    const std::vector<DrawClip>& Bounds() const { return _bounds; }

private:
    void Measure(const DrawList& list);
    // Grows the region by every textured quad that crosses its edge: SDL turns such quads into
    // scaled copies whose sampling depends on the clip, so a quad is drawn whole or not at all
    // (unless it clips exactly, see ClipsExactly).
    bool CoverCrossingQuads(const DrawList& list, DrawClip& region) const;
    void FindCover(const DrawList& list);

    std::vector<DrawClip> _bounds;
    std::vector<DrawClip> _previousBounds;
    DrawClip _region;
    std::size_t _firstShown = 0;
    bool _covered = false;
    bool _measured = false;
};

// A textured batch whose pixels do not depend on the clip it is drawn through: one rectangle,
// unclipped or inside its own clip, showing its whole texture upright at whole-pixel corners
// inside the target, which the renderer draws clipped as a 1:1 copy of the texture stretched once
// to `rect` (SDL's unscaled copies clip exactly). Not for nearest sampling of a translucent
// texture in plain white: SDL blends the 1:1 copy with other arithmetic than the scaled one.
bool ClipsExactly(const DrawList& list, const DrawBatch& batch, DrawClip& rect);

// The smallest rectangle holding both (an empty one holds nothing).
DrawClip Union(const DrawClip& a, const DrawClip& b);
DrawClip Intersection(const DrawClip& a, const DrawClip& b);
inline bool IsEmpty(const DrawClip& r)
{
    return r.width <= 0 || r.height <= 0;
}
inline bool Contains(const DrawClip& outer, const DrawClip& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

} // namespace Platform
