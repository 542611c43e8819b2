#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/ui/UIVertex.h"

namespace Platform {

// The mesh of a graphic while it is built: vertices and triangles (three indices each).
class VertexHelper {
public:
    void Clear()
    {
        _vertices.clear();
        _indices.clear();
    }
    std::size_t VertexCount() const { return _vertices.size(); }
    std::size_t TriangleCount() const { return _indices.size() / 3; }

    void AddVert(const UIVertex& vertex) { _vertices.push_back(vertex); }
    void AddTriangle(int a, int b, int c) { _indices.insert(_indices.end(), {a, b, c}); }
    // Four corners in order bottom-left, top-left, top-right, bottom-right, as two triangles.
    void AddQuad(const std::array<UIVertex, 4>& corners)
    {
        const int first = static_cast<int>(_vertices.size());
        for (const UIVertex& v : corners) {
            _vertices.push_back(v);
        }
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first + 2, first + 3, first);
    }

    const UIVertex& GetVertex(std::size_t index) const { return _vertices.at(index); }
    void SetVertex(std::size_t index, const UIVertex& vertex) { _vertices.at(index) = vertex; }
    const std::vector<UIVertex>& Vertices() const { return _vertices; }
    std::vector<UIVertex>& Vertices() { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }

private:
    std::vector<UIVertex> _vertices;
    std::vector<int> _indices;
};

} // namespace Platform
