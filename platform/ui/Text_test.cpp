/*
 * Tests the label component through its mesh, its layout and its answers to queries. TextTest
 * gives its tests one label under a canvas; the last two tests build their own scenes, as they
 * need the sample or a chosen canvas scale. Vertices are read after ForceMeshUpdate or a loop
 * frame, while Layout is read directly after a change. Each quad has four vertices, clockwise from
 * bottom-left, so quad n starts at vertex 4n and has its top-right corner at 4n + 2.
 */
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TextSample_testsupport.h"

namespace Platform {
namespace {

// The members are built in the order they are declared, so the loop comes before the scene and the
// scene before its nodes; the text component is added last, in the constructor. Tests count on the
// 400 x 200 label, whose rectangle starts at -200 on the left and ends at 100 at the top.
class TextTest : public ::testing::Test {
protected:
    TextTest()
    {
        canvasNode.AddComponent<Canvas>();
        canvasNode.Transform().SetSizeDelta(Vector2(800, 600));
        node.Transform().SetSizeDelta(Vector2(400, 200));
        text = &node.AddComponent<Text>();
        text->SetFontSize(40);
    }

    Loop loop;
    Scene scene{loop};
    Node& canvasNode = scene.CreateNode("canvas");
    Node& node = canvasNode.CreateChild("label");
    Text* text = nullptr;
};

TEST_F(TextTest, EveryVisibleGlyphIsOneQuadOverItsAtlasPixels)
{
    text->SetText("Hi y");
    text->ForceMeshUpdate();
    const VertexHelper& mesh = text->Mesh();
    ASSERT_EQ(mesh.VertexCount(), 3u * 4u); // the blank draws nothing
    ASSERT_EQ(mesh.TriangleCount(), 6u);
    const Texture& atlas = *text->MainTexture();
    // The first quad's texels are the rendered "H": some coverage inside its UV box.
    const UIVertex& bl = mesh.GetVertex(0);
    const UIVertex& tr = mesh.GetVertex(2);
    int covered = 0;
    // Steps by one atlas pixel, 1 / width in u and 1 / height in v, to read the pixels of the
    // quad's UV box.
    for (float u = bl.uv0.x; u < tr.uv0.x; u += 1.0f / atlas.Width()) {
        for (float v = bl.uv0.y; v < tr.uv0.y; v += 1.0f / atlas.Height()) {
            covered +=
                atlas.GetPixel32(static_cast<int>(u * atlas.Width()), static_cast<int>(v * atlas.Height())).a > 128;
        }
    }
    EXPECT_GT(covered, 20);
    // Top-left aligned: the "H" starts near the rect's left edge, below its top edge.
    EXPECT_NEAR(bl.position.x, -200.0f, 6.0f);
    EXPECT_LT(tr.position.y, 100.0f);
    // The descender of "y" reaches below the baseline of "H".
    EXPECT_LT(mesh.GetVertex(8).position.y, bl.position.y - 5.0f);
}

TEST_F(TextTest, ColourTagsTintTheirGlyphsAndTheLabelColourTheRest)
{
    text->SetColor(Color(0, 0, 1, 1));
    text->SetText("a<color=#FF0000>b</color>c");
    text->ForceMeshUpdate();
    ASSERT_EQ(text->Mesh().VertexCount(), 12u);
    EXPECT_EQ(text->Mesh().GetVertex(0).color, (Color32{0, 0, 255, 255}));
    EXPECT_EQ(text->Mesh().GetVertex(4).color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(text->Mesh().GetVertex(8).color, (Color32{0, 0, 255, 255}));
}

TEST_F(TextTest, AlphaTagsFadeTheGlyphsAfterThem)
{
    text->SetColor(Color(0, 0, 1, 1));
    text->SetText("a<alpha=#7F>b<color=#FF0000>c</color><alpha=#FF>d");
    text->ForceMeshUpdate();
    ASSERT_EQ(text->Mesh().VertexCount(), 16u);
    EXPECT_EQ(text->Mesh().GetVertex(0).color, (Color32{0, 0, 255, 255}));
    EXPECT_EQ(text->Mesh().GetVertex(4).color.a, 127);
    // The colour tag gives no alpha of its own, so c keeps the 127 (0x7F) set by the alpha tag
    // before it.
    EXPECT_EQ(text->Mesh().GetVertex(8).color, (Color32{255, 0, 0, 127}));
    EXPECT_EQ(text->Mesh().GetVertex(12).color.a, 255);
    text->SetText("<alpha=#zz>x");
    EXPECT_EQ(text->Layout().styled.text, u"<alpha=#zz>x") << "a bad value stays text";
}

TEST_F(TextTest, UnknownTagsAndAnUnclosedTagAreDrawnAsText)
{
    text->SetText("<u>x</u> <b");
    EXPECT_EQ(text->Layout().styled.text, u"<u>x</u> <b");
}

TEST_F(TextTest, SpritesDrawThroughOneSubMeshPerTexture)
{
    auto sheetA = Texture2D::Create(64, 32, "A");
    auto sheetB = Texture2D::Create(32, 32, "B");
    auto asset = std::make_shared<SpriteAsset>("sprites");
    // Two sprites share sheetA and one uses sheetB, so three sprite tags must give two sub-meshes,
    // with 2 x 4 = 8 vertices and 4.
    for (auto [name, texture] : {std::pair{"one", sheetA}, std::pair{"two", sheetA}, std::pair{"three", sheetB}}) {
        auto sprite = Sprite::Create(texture, Rect(0, 0, 32, 32), Vector2(0.5f, 0.5f));
        sprite->SetName(name);
        asset->Add(sprite);
    }
    text->SetSpriteAsset(asset);
    text->SetText("<sprite name=one>x<sprite name=two><sprite name=three>");
    text->ForceMeshUpdate();
    ASSERT_EQ(text->SubMeshes().size(), 2u);
    EXPECT_EQ(text->SubMeshes()[0]->MainTexture(), sheetA.get());
    EXPECT_EQ(text->SubMeshes()[0]->Mesh().VertexCount(), 8u);
    EXPECT_EQ(text->SubMeshes()[1]->Mesh().VertexCount(), 4u);
    EXPECT_EQ(text->Mesh().VertexCount(), 4u) << "only the x is a glyph";
    // The sub-mesh lies in the label's own space: the first sprite starts at its left edge.
    EXPECT_FLOAT_EQ(text->SubMeshes()[0]->Mesh().GetVertex(0).position.x, -200.0f);

    text->SetText("plain");
    text->ForceMeshUpdate();
    // The sub-mesh stays in the list with an empty mesh, so index 0 can still be read.
    EXPECT_EQ(text->SubMeshes()[0]->Mesh().VertexCount(), 0u) << "sprites gone with the tags";
}

TEST_F(TextTest, LinkUnderAScreenPoint)
{
    text->SetText("<link=\"policy\">Privacy</link> and more");
    const TextLayout& layout = text->Layout();
    ASSERT_FALSE(layout.glyphs.empty());
    const Rect rect = node.Transform().GetRect();
    // Layout places glyphs from the rectangle's top-left corner, so the left and top edges are
    // added before going to world space. Glyph 1 is the r of Privacy; 1 right and 4 above the
    // baseline lands on it.
    const Vector3 world = node.Transform().TransformPoint(
        Vector3(rect.XMin() + layout.glyphs[1].x + 1.0f, rect.YMax() + layout.lines[0].baseline + 4.0f));
    EXPECT_EQ(text->FindIntersectingLink(world.XY()), "policy");
    // Two units before the end of the line is in the last word, outside the link.
    const Vector3 after = node.Transform().TransformPoint(
        Vector3(rect.XMin() + layout.lines[0].width - 2.0f, rect.YMax() + layout.lines[0].baseline + 4.0f));
    EXPECT_EQ(text->FindIntersectingLink(after.XY()), "");
}

TEST_F(TextTest, AnUnchangedLabelKeepsItsLayout)
{
    text->SetText("same words");
    const TextLayout* first = &text->Layout();
    const auto glyphs = first->glyphs.size();
    text->SetText("same words");
    EXPECT_EQ(&text->Layout(), first);
    EXPECT_EQ(text->Layout().glyphs.size(), glyphs);
    // At font size 40 the two words do not fit in 60 units, so the line must break.
    node.Transform().SetSizeDelta(Vector2(60, 200));
    EXPECT_GT(text->Layout().lines.size(), 1u) << "a new width lays it out again";
}

TEST_F(TextTest, PreferredSizeFollowsTextSizeAndSpacing)
{
    text->SetText("one\ntwo");
    const float before = text->PreferredHeight();
    text->SetLineSpacing(100);
    // Spacing counts in hundredths of the font size and applies to the one gap between the two
    // lines: 40 * 100 / 100 = 40.
    EXPECT_FLOAT_EQ(text->PreferredHeight(), before + 40.0f);
    EXPECT_GT(text->PreferredWidth(), 0.0f);
}

TEST_F(TextTest, HasCharactersListsWhatNoFontCanDraw)
{
    std::u32string missing;
    EXPECT_TRUE(text->HasCharacters("Привет สวัสดี"));
    EXPECT_FALSE(text->HasCharacters("a\uE000b\uE001\uE000", &missing));
    // U+E000 occurs twice in the text but is listed once, in order of first appearance.
    EXPECT_EQ(missing, U"\uE000\uE001");
    // Emptied so that the last check sees only what the next call adds.
    missing.clear();
    EXPECT_FALSE(text->HasCharacters("สวัสดี", &missing, false)) << "Thai lives in a fallback";
    EXPECT_FALSE(missing.empty());
}

} // namespace
} // namespace Platform

namespace Platform {
namespace {

TEST(TextSampleTest, TheScreenshotSceneHasGlyphsAnEmojiSubMeshAndItsLink)
{
    Loop loop;
    Scene scene(loop);
    Text& text = Testing::BuildTextSample(scene);
    // One frame is enough to build the mesh, so ForceMeshUpdate is not called.
    loop.Advance(16);
    const TextLayout& layout = text.Layout();
    EXPECT_EQ(layout.lines.size(), 4u);
    EXPECT_GT(text.Mesh().VertexCount(), 4u * 40u);
    ASSERT_EQ(text.SubMeshes().size(), 1u);
    EXPECT_EQ(text.SubMeshes()[0]->Mesh().VertexCount(), 4u);
    EXPECT_EQ(layout.styled.links, (std::vector<std::string>{"terms"}));
    for (const LaidOutGlyph& g : layout.glyphs) {
        EXPECT_FALSE(g.placeholder) << "every character has a font";
    }
}

} // namespace
} // namespace Platform

namespace Platform {
namespace {

TEST(TextScaleTest, GlyphsAreRenderedAtTheCanvasPixelSizeAndKeepTheirCanvasUnitQuads)
{
    // Builds a fresh scene per scale and returns the quad's width in canvas units with its width
    // in atlas pixels. Only numbers leave the lambda, since the scene ends with it.
    const auto quadWidthAndTexels = [](float scaleFactor) {
        Loop loop;
        Scene scene(loop);
        Node& canvasNode = scene.CreateNode("canvas");
        canvasNode.AddComponent<Canvas>().SetScaleFactor(scaleFactor);
        Node& node = canvasNode.CreateChild("label");
        auto& text = node.AddComponent<Text>();
        text.SetFontSize(20);
        text.SetText("M");
        text.ForceMeshUpdate();
        const auto& v = text.Mesh().Vertices();
        // A UV span is a fraction of the atlas, so times the atlas width it gives pixels: 0.05 of
        // 512 is 25.6.
        const float texels = (v[2].uv0.x - v[0].uv0.x) * static_cast<float>(text.MainTexture()->Width());
        return std::pair(v[2].position.x - v[0].position.x, texels);
    };
    const auto [width1, texels1] = quadWidthAndTexels(1.0f);
    const auto [width3, texels3] = quadWidthAndTexels(3.0f);
    // Hinting rounds each size to its own pixel grid, so only roughly.
    EXPECT_NEAR(width3, width1, 0.15f * width1);
    // Three times the scale must give about three times the pixels, from 2.6 to 3.4.
    EXPECT_NEAR(texels3 / texels1, 3.0f, 0.4f);
}

} // namespace
} // namespace Platform
