#include "platform/ui/DrawListBuilder.h"

#include <gtest/gtest.h>

#include "platform/render/SdlRenderer.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"

namespace Platform {
namespace {

class DrawListBuilderTest : public ::testing::Test {
protected:
    DrawListBuilderTest() { Screen::SetSize(100, 100); }
    ~DrawListBuilderTest() override { Screen::Reset(); }

    Node& Canvased(const char* name, int sortingOrder)
    {
        Node& node = scene.CreateNode(name);
        node.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        return node;
    }

    Image& Quad(Node& parent, const char* name, Color color, float x = 0, float y = 0, float size = 10)
    {
        Node& node = parent.CreateChild(name);
        RectTransform& rt = node.Transform();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({x, y});
        rt.SetSizeDelta({size, size});
        Image& image = node.AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    // Red channel of each drawn quad's first vertex, in drawing order.
    std::vector<int> Reds()
    {
        loop.RunFrames(1);
        builder.Build(scene, 100, 100, list, targets);
        std::vector<int> reds;
        for (std::size_t i = 0; i < list.Vertices().size(); i += 4)
            reds.push_back(list.Vertices()[i].color.r);
        return reds;
    }

    Loop loop;
    Scene scene{loop};
    DrawListBuilder builder;
    DrawList list;
    std::vector<DrawListBuilder::TargetList> targets;
};

TEST_F(DrawListBuilderTest, CanvasesDrawBySortingOrderThenHierarchy)
{
    Quad(Canvased("top", 5), "t", Color(1.0f, 0, 0));
    Quad(Canvased("first", 0), "f", Color(0.2f, 0, 0));
    Node& second = Canvased("second", 0);
    Quad(second, "s1", Color(0.4f, 0, 0));
    Quad(second.CreateChild("inner"), "s2", Color(0.6f, 0, 0));
    EXPECT_EQ(Reds(), (std::vector<int>{51, 102, 153, 255}));
}

TEST_F(DrawListBuilderTest, GroupsFadeMasksClipAndHiddenMaskGraphicsAreLeftOut)
{
    Node& root = Canvased("c", 0);
    Image& panel = Quad(root, "panel", Color(1, 1, 1), 10, 10, 40);
    panel.GetNode().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    panel.GetNode().AddComponent<Mask>().SetShowMaskGraphic(false);
    Image& child = Quad(panel.GetNode(), "child", Color(1, 1, 1, 0.5f), -5, 0, 20);
    (void)child;
    loop.RunFrames(1);
    builder.Build(scene, 100, 100, list, targets);
    ASSERT_EQ(list.Vertices().size(), 4u); // the mask's own graphic is not drawn
    EXPECT_EQ(list.Vertices()[0].color.a, 64); // 0.5 of 0.5
    ASSERT_EQ(list.Batches().size(), 1u);
    const DrawBatch& batch = list.Batches()[0];
    ASSERT_TRUE(batch.clipped);
    // The panel spans x 10..50 and y 10..50 (y up); in target pixels y counts from the top.
    EXPECT_EQ(batch.clip, (DrawClip{10, 50, 40, 40}));
    EXPECT_FLOAT_EQ(list.Vertices()[0].x, 5.0f);
    EXPECT_FLOAT_EQ(list.Vertices()[0].y, 90.0f);
}

TEST_F(DrawListBuilderTest, RunsOfOneTextureShareABatch)
{
    Node& root = Canvased("c", 0);
    auto atlas = Texture2D::Create(4, 4, "atlas");
    auto other = Texture2D::Create(4, 4, "other");
    for (const auto& texture : {atlas, atlas, other, atlas})
        root.CreateChild("glyph").AddComponent<RawImage>().SetTexture(texture);
    loop.RunFrames(1);
    builder.Build(scene, 100, 100, list, targets);
    std::vector<std::pair<std::uint64_t, std::uint32_t>> runs;
    for (const DrawBatch& b : list.Batches())
        runs.emplace_back(b.textureId, b.indexCount);
    const std::vector<std::pair<std::uint64_t, std::uint32_t>> expected = {
        {atlas->Id(), 12}, {other->Id(), 6}, {atlas->Id(), 6}};
    EXPECT_EQ(runs, expected);
}

TEST_F(DrawListBuilderTest, SpriteMasksClipToTheirRectangleWithOneNote)
{
    std::vector<std::string> notes;
    Subscription log = EngineLog::AddCallback([&](const std::string& message, const std::string&, LogType) {
        if (message.find("Masks clip to their rectangle") != std::string::npos)
            notes.push_back(message);
    });
    Node& root = Canvased("c", 0);
    auto shape = Sprite::Create(Texture2D::Create(4, 4, "round"), Rect(0, 0, 4, 4), {0.5f, 0.5f});
    for (int i = 0; i < 2; ++i) {
        Image& mask = Quad(root, "avatar", Color(1, 1, 1), 0, 0, 20);
        mask.SetSprite(shape);
        mask.GetNode().AddComponent<Mask>();
        Quad(mask.GetNode(), "photo", Color(1, 1, 1), 0, 0, 40);
    }
    loop.RunFrames(1);
    builder.Build(scene, 100, 100, list, targets);
    builder.Build(scene, 100, 100, list, targets);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("'avatar'"), std::string::npos);
    EXPECT_TRUE(list.Batches().back().clipped);
}

// A mesh of its own: a concave arrow head made of two triangles sharing a diagonal.
class ArrowHead : public Graphic {
protected:
    void OnPopulateMesh(VertexHelper& mesh) override
    {
        const Color32 c{255, 255, 255, 255};
        for (Vector2 p : {Vector2{0, 0}, Vector2{5, 2}, Vector2{10, 0}, Vector2{5, 10}})
            mesh.AddVert(UIVertex{Vector3(p.x, p.y), c, {}, {}});
        // Built like a quad, but b is dented in: split along b-d it would be another shape.
        mesh.AddTriangle(0, 1, 2);
        mesh.AddTriangle(2, 3, 0);
        mesh.AddTriangle(0, 1, 9); // out of range: dropped
    }
};

TEST_F(DrawListBuilderTest, MeshesOtherThanRectanglesKeepTheirTriangles)
{
    Node& root = Canvased("c", 0);
    root.CreateChild("arrow").AddComponent<ArrowHead>();
    loop.RunFrames(1);
    builder.Build(scene, 100, 100, list, targets);
    EXPECT_EQ(list.Indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

// The renderer fills a batch of opaque rectangles instead of blending it: a translucent rectangle
// after an opaque backdrop goes to a batch of its own, opaque ones after it to a third.
TEST_F(DrawListBuilderTest, OpaqueRectanglesKeepABatchApartFromTranslucentOnes)
{
    Node& root = Canvased("c", 0);
    Quad(root, "backdrop", Color(0.1f, 0.1f, 0.1f), 0, 0, 100);
    Quad(root, "backdrop detail", Color(0.2f, 0.1f, 0.1f), 5, 5, 10);
    Quad(root, "track", Color(0.3f, 0.3f, 0.3f, 0.5f), 10, 10);
    Quad(root, "fill", Color(0.9f, 0.6f, 0.1f), 10.5f, 10);
    Quad(root, "label", Color(0.9f, 0.9f, 0.9f), 30, 30);
    loop.RunFrames(1);
    builder.Build(scene, 100, 100, list, targets);
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_EQ(list.Batches()[0].indexCount, 12u);
    EXPECT_EQ(list.Batches()[1].indexCount, 6u);
    EXPECT_EQ(list.Batches()[2].indexCount, 12u);
}

// Plain rectangles go out on whole pixels (so an opaque batch is filled, and a sub-pixel move
// or a rounding error is no new frame), yet the software renderer shows the very pixels it
// showed for the rectangle where layout put it: opaque and translucent, on and off the grid.
TEST_F(DrawListBuilderTest, PlainRectanglesGoOutOnWholePixelsWithTheSamePixels)
{
    auto frame = [](SdlRenderer& renderer, const DrawList& drawn) {
        renderer.Draw(drawn, Color32{10, 20, 30, 255});
        int w = 0, h = 0;
        return renderer.ReadPixels(w, h);
    };
    Node& root = Canvased("c", 0);
    Image& backdrop = Quad(root, "backdrop", Color(0.5f, 0.5f, 0.5f), 0, 0, 100);
    Image& bar = Quad(root, "bar", Color(0.9f, 0.6f, 0.1f));
    auto snapped = SdlRenderer::Software(100, 100);
    auto exact = SdlRenderer::Software(100, 100);
    const struct {
        Vector2 position;
        Vector2 size;
        float alpha;
    } cases[] = {{{10.0f, 20.0f}, {30.0f, 8.0f}, 1.0f},         {{10.3f, 20.7f}, {30.45f, 8.5f}, 1.0f},
                 {{59.999992f, 40.0f}, {25.6f, 7.2f}, 1.0f},    {{-3.4f, 97.5f}, {12.25f, 6.0f}, 1.0f},
                 {{33.5f, 12.49f}, {0.7f, 0.3f}, 1.0f},         {{10.3f, 20.7f}, {30.45f, 8.5f}, 0.5f},
                 {{0.999f, 70.001f}, {48.0001f, 10.999f}, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << " " << c.size.x << "x" << c.size.y
                                        << " alpha " << c.alpha);
        bar.Transform().SetAnchoredPosition(c.position);
        bar.Transform().SetSizeDelta(c.size);
        bar.SetColor(Color(0.9f, 0.6f, 0.1f, c.alpha));
        loop.RunFrames(1);
        builder.Build(scene, 100, 100, list, targets);
        // A rectangle thinner than a pixel stays where layout put it: SDL draws it as triangles.
        const bool subPixel = c.size.x < 1.0f || c.size.y < 1.0f;
        for (const DrawVertex& v : list.Vertices()) {
            if (subPixel)
                break;
            EXPECT_EQ(v.x, std::trunc(v.x));
            EXPECT_EQ(v.y, std::trunc(v.y));
        }
        // The same rectangles where layout put them, as the renderer drew them before.
        DrawList where;
        where.SetTargetSize(100, 100);
        for (const Image* image : {&backdrop, &bar}) {
            const std::uint32_t first = where.Begin(nullptr, 0, 0, nullptr, false);
            const auto corners = image->Transform().GetWorldCorners();
            for (const Vector3& p : corners)
                where.AddVertex(DrawVertex{p.x, 100.0f - p.y, image->GetColor().ToColor32(), 0.0f, 0.0f});
            for (std::uint32_t i : {0u, 1u, 3u, 1u, 2u, 3u})
                where.AddIndex(first + i);
        }
        EXPECT_EQ(frame(*snapped, list), frame(*exact, where));
    }
    // A move within the pixel is the same frame; one across it is not.
    const auto listAt = [&](float x) {
        bar.Transform().SetAnchoredPosition({x, 20.0f});
        loop.RunFrames(1);
        DrawList built;
        builder.Build(scene, 100, 100, built, targets);
        return built;
    };
    EXPECT_EQ(listAt(10.2f), listAt(10.9f));
    EXPECT_FALSE(listAt(10.9f) == listAt(11.1f));
}

} // namespace
} // namespace Platform
