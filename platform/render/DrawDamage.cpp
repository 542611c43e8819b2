#include "platform/render/DrawDamage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/render/Texture.h"

namespace Platform {

DrawClip Union(const DrawClip& a, const DrawClip& b)
{
    if (IsEmpty(a)) {
        return b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

DrawClip Intersection(const DrawClip& a, const DrawClip& b)
{
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// A pixel beyond the vertices each way: SDL truncates rectangle corners and widens rectangles
// thinner than a pixel to one.
constexpr int Margin = 1;

// Float extent of some vertices, turned into the pixels they may touch within `limit`.
struct Extent {
    float x0 = INFINITY;
    float y0 = INFINITY;
    float x1 = -INFINITY;
    float y1 = -INFINITY;
    bool wild = false; // a coordinate that is not a number

    void Add(const DrawVertex& v)
    {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            wild = true;
            return;
        }
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }

    DrawClip Pixels(const DrawClip& limit) const
    {
        if (wild) {
            return limit;
        }
        if (x1 < x0 || y1 < y0) {
            return {};
        }
        // Clamped to the limit first, so no float leaves the int range.
        const auto lo = [](float v, int min, int max) {
            return static_cast<int>(std::floor(std::clamp(v, static_cast<float>(min), static_cast<float>(max)))) -
                   Margin;
        };
        const auto hi = [](float v, int min, int max) {
            return static_cast<int>(std::ceil(std::clamp(v, static_cast<float>(min), static_cast<float>(max)))) +
                   Margin;
        };
        const int left = limit.x - Margin;
        const int top = limit.y - Margin;
        const int right = limit.x + limit.width + Margin;
        const int bottom = limit.y + limit.height + Margin;
        const int px0 = lo(x0, left, right);
        const int py0 = lo(y0, top, bottom);
        const int px1 = hi(x1, left, right);
        const int py1 = hi(y1, top, bottom);
        return Intersection({px0, py0, px1 - px0, py1 - py0}, limit);
    }
};

DrawClip Limit(const DrawList& list, const DrawBatch& batch)
{
    const DrawClip target{0, 0, list.TargetWidth(), list.TargetHeight()};
    return batch.clipped ? Intersection(batch.clip, target) : target;
}

const DrawVertex& VertexAt(const DrawList& list, std::uint32_t index)
{
    return list.Vertices()[static_cast<std::size_t>(list.Indices()[index])];
}

// Same texture at the same version, same clip and filtering, same triangles: the batch puts the
// same pixels on the same target.
bool SameBatch(const DrawList& a, const DrawBatch& x, const DrawList& b, const DrawBatch& y)
{
    if (x.textureId != y.textureId || x.textureVersion != y.textureVersion || x.clipped != y.clipped ||
        (x.clipped && x.clip != y.clip) || x.point != y.point || x.indexCount != y.indexCount) {
        return false;
    }
    for (std::uint32_t k = 0; k < x.indexCount; ++k) {
        if (!(VertexAt(a, x.firstIndex + k) == VertexAt(b, y.firstIndex + k))) {
            return false;
        }
    }
    return true;
}

} // namespace

void DrawDamage::Measure(const DrawList& list)
{
    _previousBounds.swap(_bounds);
    _bounds.clear();
    for (const DrawBatch& batch : list.Batches()) {
        Extent extent;
        for (std::uint32_t k = 0; k < batch.indexCount; ++k) {
            extent.Add(VertexAt(list, batch.firstIndex + k));
        }
        _bounds.push_back(extent.Pixels(Limit(list, batch)));
    }
}

bool ClipsExactly(const DrawList& list, const DrawBatch& batch, DrawClip& rect)
{
    if (batch.texture == nullptr || batch.indexCount != 6) {
        return false;
    }
    const DrawVertex* topLeft = nullptr;
    const DrawVertex* bottomRight = nullptr;
    const bool upright = ForEachQuad(
        list, batch, [&](const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
            // Only the builder's corner order: SDL turns other orders into triangles, sampled otherwise.
            return AsTextureRectangle(a, b, c, d, topLeft, bottomRight) && topLeft == &b && bottomRight == &d &&
                   a.x == b.x && a.y == d.y;
        });
    if (!upright) {
        return false;
    }
    const auto whole = [](float v, int max) { return v >= 0.0f && v <= static_cast<float>(max) && std::floor(v) == v; };
    if (!whole(topLeft->x, list.TargetWidth()) || !whole(bottomRight->x, list.TargetWidth()) ||
        !whole(topLeft->y, list.TargetHeight()) || !whole(bottomRight->y, list.TargetHeight())) {
        return false;
    }
    rect = {static_cast<int>(topLeft->x), static_cast<int>(topLeft->y),
            static_cast<int>(bottomRight->x) - static_cast<int>(topLeft->x),
            static_cast<int>(bottomRight->y) - static_cast<int>(topLeft->y)};
    // A clip that holds the whole rectangle cuts nothing.
    if (rect.width < 1 || rect.height < 1 || (batch.clipped && !Contains(batch.clip, rect))) {
        return false;
    }
    const Color32 c = topLeft->color;
    const bool plainWhite = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    const bool scaled = rect.width != batch.texture->Width() || rect.height != batch.texture->Height();
    return !(scaled && batch.point && plainWhite && !batch.texture->IsOpaque());
}

bool DrawDamage::CoverCrossingQuads(const DrawList& list, DrawClip& region) const
{
    bool grown = false;
    const auto& batches = list.Batches();
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const DrawBatch& batch = batches[i];
        if (batch.texture == nullptr || IsEmpty(Intersection(_bounds[i], region)) || Contains(region, _bounds[i])) {
            continue;
        }
        DrawClip rect;
        if (ClipsExactly(list, batch, rect)) {
            continue;
        }
        // SDL pairs each triangle with the one before it into a quad: every two neighbours count.
        const DrawClip limit = Limit(list, batch);
        for (std::uint32_t k = 0; k < batch.indexCount; k += 3) {
            Extent extent;
            const std::uint32_t end = std::min(k + 6, batch.indexCount);
            for (std::uint32_t j = k; j < end; ++j) {
                extent.Add(VertexAt(list, batch.firstIndex + j));
            }
            const DrawClip quad = extent.Pixels(limit);
            if (!IsEmpty(Intersection(quad, region)) && !Contains(region, quad)) {
                region = Union(region, quad);
                grown = true;
            }
        }
    }
    return grown;
}

bool DrawDamage::Compare(const DrawList& before, const DrawList& after)
{
    Measure(after);
    _region = {};
    _covered = false;
    _firstShown = 0;
    DrawClip& region = _region;
    const bool comparable = _measured && before.TargetWidth() == after.TargetWidth() &&
                            before.TargetHeight() == after.TargetHeight() &&
                            _previousBounds.size() == before.Batches().size();
    _measured = true;
    if (!comparable) {
        return false;
    }
    const auto& old = before.Batches();
    const auto& now = after.Batches();
    std::size_t head = 0;
    while (head < old.size() && head < now.size() && SameBatch(before, old[head], after, now[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < old.size() - head && tail < now.size() - head &&
           SameBatch(before, old[old.size() - 1 - tail], after, now[now.size() - 1 - tail])) {
        ++tail;
    }
    const std::size_t oldEnd = old.size() - tail;
    const std::size_t nowEnd = now.size() - tail;
    if (oldEnd - head == nowEnd - head) {
        // Batch for batch: only those that differ count.
        for (std::size_t i = head; i < oldEnd; ++i) {
            if (!SameBatch(before, old[i], after, now[i])) {
                region = Union(region, Union(_previousBounds[i], _bounds[i]));
            }
        }
    } else {
        for (std::size_t i = head; i < oldEnd; ++i) {
            region = Union(region, _previousBounds[i]);
        }
        for (std::size_t i = head; i < nowEnd; ++i) {
            region = Union(region, _bounds[i]);
        }
    }
    // Each growth may make another quad cross the new edge; a region that keeps growing is
    // most of the screen anyway.
    constexpr int MaxGrowths = 8;
    int growths = 0;
    while (!IsEmpty(region) && CoverCrossingQuads(after, region)) {
        if (++growths == MaxGrowths) {
            return false;
        }
    }
    // Drawing most of the target through a clip saves nothing over drawing it all.
    const long long area = static_cast<long long>(region.width) * region.height;
    const long long whole = static_cast<long long>(after.TargetWidth()) * after.TargetHeight();
    if (area * 4 > whole * 3) {
        return false;
    }
    FindCover(after);
    return true;
}

namespace {

// Pixels a rectangle fill sets: SDL truncates its corner and its size (a size below one pixel
// becomes one).
DrawClip FilledPixels(const FillRectangle& rect)
{
    constexpr float Far = 1e9f;
    if (!(std::fabs(rect.x) < Far && std::fabs(rect.y) < Far && rect.width < Far && rect.height < Far)) {
        return {};
    }
    return {static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.width), 1),
            std::max(static_cast<int>(rect.height), 1)};
}

} // namespace

void DrawDamage::FindCover(const DrawList& list)
{
    if (IsEmpty(_region)) {
        return;
    }
    const auto& batches = list.Batches();
    for (std::size_t i = batches.size(); i-- > 0;) {
        const DrawBatch& batch = batches[i];
        if (batch.texture != nullptr || batch.indexCount == 0 || !Contains(_bounds[i], _region)) {
            continue;
        }
        // The renderer fills a batch made of such rectangles alone without blending where they are
        // opaque: one opaque rectangle holding the region sets every pixel of it.
        const DrawClip limit = Limit(list, batch);
        bool covers = false;
        const bool fills = ForEachQuad(
            list, batch, [&](const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
                FillRectangle rect;
                if (!AsFillRectangle(a, b, c, d, rect)) {
                    return false;
                }
                if (a.color.a == 255 && Contains(Intersection(FilledPixels(rect), limit), _region)) {
                    covers = true;
                }
                return true;
            });
        if (fills && covers) {
            _covered = true;
            _firstShown = i;
            return;
        }
    }
}

} // namespace Platform
