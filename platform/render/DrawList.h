#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/Color.h"

namespace Platform {

class Texture;

// One vertex ready for the 2D renderer: target pixels with y growing downwards, colour bytes,
// and texture coordinates with v growing downwards from the texture's top row, as SDL counts.
struct DrawVertex {
    float x = 0.0f;
    float y = 0.0f;
    Color32 color;
    float u = 0.0f;
    float v = 0.0f;

    friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

// Integer clip rectangle in target pixels, top-left origin.
struct DrawClip {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const DrawClip&, const DrawClip&) = default;
};

// A run of triangles sharing one texture and one clip rectangle.
struct DrawBatch {
    const Texture* texture = nullptr; // null: plain colour
    std::uint64_t textureId = 0;
    std::uint64_t textureVersion = 0;
    bool clipped = false;
    DrawClip clip;
    bool point = false; // point filtering
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;

    friend bool operator==(const DrawBatch& a, const DrawBatch& b)
    {
        return a.textureId == b.textureId && a.textureVersion == b.textureVersion && a.clipped == b.clipped &&
               (!a.clipped || a.clip == b.clip) && a.point == b.point && a.firstIndex == b.firstIndex &&
               a.indexCount == b.indexCount;
    }
};

// The triangles of one frame in drawing order. Consecutive triangles with the same texture
// and clip share a batch, so the renderer issues one draw call per run.
class DrawList {
public:
    void Clear()
    {
        _vertices.clear();
        _indices.clear();
        _batches.clear();
        _batchOpen = false;
        _width = 0;
        _height = 0;
    }
    void SetTargetSize(int width, int height)
    {
        _width = width;
        _height = height;
    }
    int TargetWidth() const { return _width; }
    int TargetHeight() const { return _height; }

    // Starts (or continues) the batch for the texture and clip; returns the index of the first
    // vertex the caller adds next.
    std::uint32_t Begin(const Texture* texture, std::uint64_t textureId, std::uint64_t textureVersion,
                        const DrawClip* clip, bool point);
    // The next Begin starts a batch of its own even for the same texture and clip.
    void EndBatch() { _batchOpen = false; }
    void AddVertex(const DrawVertex& vertex) { _vertices.push_back(vertex); }
    void AddIndex(std::uint32_t index)
    {
        _indices.push_back(static_cast<int>(index));
        ++_batches.back().indexCount;
    }

    // A texture drawn into after the list was built (a render texture) is at a newer version.
    void RefreshTextureVersion(std::uint64_t textureId, std::uint64_t version)
    {
        for (DrawBatch& batch : _batches)
            if (batch.textureId == textureId)
                batch.textureVersion = version;
    }

    const std::vector<DrawVertex>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    const std::vector<DrawBatch>& Batches() const { return _batches; }
    bool Empty() const { return _indices.empty(); }

    // Same triangles, textures at the same content version, same clips and target size.
    friend bool operator==(const DrawList& a, const DrawList& b)
    {
        return a._width == b._width && a._height == b._height && a._batches == b._batches && a._indices == b._indices &&
               a._vertices == b._vertices;
    }

private:
    std::vector<DrawVertex> _vertices;
    std::vector<int> _indices;
    std::vector<DrawBatch> _batches;
    bool _batchOpen = false;
    int _width = 0;
    int _height = 0;
};

// Calls quad(a, b, c, d) for each (a b d)(b c d) pair of triangles of the batch, in order; false
// when the batch is not made of such pairs alone or when quad refuses one.
template <class Quad>
bool ForEachQuad(const DrawList& list, const DrawBatch& batch, Quad&& quad)
{
    if (batch.indexCount % 6 != 0) {
        return false;
    }
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; i += 6) {
        const int* q = indices.data() + i;
        if (q[3] != q[1] || q[5] != q[2]) {
            return false;
        }
        if (!quad(vertices[static_cast<std::size_t>(q[0])], vertices[static_cast<std::size_t>(q[1])],
                  vertices[static_cast<std::size_t>(q[4])], vertices[static_cast<std::size_t>(q[2])])) {
            return false;
        }
    }
    return true;
}

// A quad the renderer fills as a plain rectangle: one colour, on the target's axes, at least a
// pixel each way (SDL fills a thinner rectangle one pixel wide; as triangles it covers none).
struct FillRectangle {
    float x = 0.0f; // top-left corner
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

inline bool AsFillRectangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d,
                            FillRectangle& rect)
{
    if (!(a.color == b.color && a.color == c.color && a.color == d.color)) {
        return false;
    }
    const bool aligned = (a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y) ||
                         (a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x);
    rect.x = std::min(a.x, c.x);
    rect.y = std::min(a.y, c.y);
    rect.width = std::max(a.x, c.x) - rect.x;
    rect.height = std::max(a.y, c.y) - rect.y;
    return aligned && !(rect.width < 1.0f || rect.height < 1.0f);
}

// A quad on the target's axes in one colour showing its whole texture upright, as SDL's rectangle
// copy path takes it: its top-left and bottom-right corners.
inline bool AsTextureRectangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d,
                               const DrawVertex*& topLeft, const DrawVertex*& bottomRight)
{
    const DrawVertex* corners[4] = {&a, &b, &c, &d};
    topLeft = corners[0];
    bottomRight = corners[0];
    for (const DrawVertex* corner : corners) {
        if (!(corner->color == a.color)) {
            return false;
        }
        if (corner->x + corner->y < topLeft->x + topLeft->y) {
            topLeft = corner;
        }
        if (corner->x + corner->y > bottomRight->x + bottomRight->y) {
            bottomRight = corner;
        }
    }
    // Every corner on the rectangle's edges, with the texture's matching corner.
    for (const DrawVertex* corner : corners) {
        const bool left = corner->x == topLeft->x;
        const bool top = corner->y == topLeft->y;
        if ((!left && corner->x != bottomRight->x) || (!top && corner->y != bottomRight->y) ||
            corner->u != (left ? 0.0f : 1.0f) || corner->v != (top ? 0.0f : 1.0f)) {
            return false;
        }
    }
    return true;
}

} // namespace Platform
