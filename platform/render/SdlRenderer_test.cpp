#include "platform/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/DrawList.h"

namespace Platform {
namespace {

struct Quad {
    float x0, y0, x1, y1;
    Color32 color;
};

// Rectangles in the builder's (a b d)(b c d) form, or split the other way, which SDL draws
// as plain geometry.
DrawList Rectangles(const std::vector<Quad>& quads, bool builderForm)
{
    DrawList list;
    list.SetTargetSize(16, 12);
    for (const Quad& q : quads) {
        const std::uint32_t first = list.Begin(nullptr, 0, 0, nullptr, false);
        list.AddVertex({q.x0, q.y1, q.color});
        list.AddVertex({q.x0, q.y0, q.color});
        list.AddVertex({q.x1, q.y0, q.color});
        list.AddVertex({q.x1, q.y1, q.color});
        const std::vector<std::uint32_t> order =
            builderForm ? std::vector<std::uint32_t>{0, 1, 3, 1, 2, 3} : std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0};
        for (std::uint32_t i : order)
            list.AddIndex(first + i);
    }
    return list;
}

std::vector<std::uint8_t> Draw(const DrawList& list)
{
    auto renderer = SdlRenderer::Software(16, 12);
    renderer->Draw(list, Color32{10, 20, 30, 255});
    int w = 0, h = 0;
    return renderer->ReadPixels(w, h);
}

TEST(SdlRendererRectangles, OpaqueFillsMatchTheGeometryTheyStandFor)
{
    const std::vector<std::vector<Quad>> cases{
        {{2, 3, 9, 8, {200, 40, 40, 255}}},
        {{0, 0, 16, 12, {255, 255, 255, 255}}, {-4, 5, 20, 7, {0, 128, 0, 255}}},
        {{1, 1, 6, 6, {200, 40, 40, 255}}, {3, 3, 12, 10, {40, 40, 200, 128}}}, // translucent still blends
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto fast = Draw(Rectangles(cases[i], true));
        const auto geometry = Draw(Rectangles(cases[i], false));
        EXPECT_EQ(fast, geometry) << "case " << i;
    }
}

} // namespace
} // namespace Platform
