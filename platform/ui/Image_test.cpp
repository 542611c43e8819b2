/*
 * Checks mesh positions, UVs and colours for an image drawn from the right half of a small atlas,
 * then raw images and aspect fitting. Mesh tests change a setting, call UpdateGeometry to build
 * the mesh at once and read the vertices back; one test instead advances the loop to see the
 * rebuild happen on its own. The fixture has no canvas, so the pixels-per-unit reference is 100
 * and a sprite pixel equals one unit unless a test adds a canvas.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/IMeshModifier.h"
#include "platform/ui/RawImage.h"

namespace Platform {
namespace {

// One 200 by 100 node, centred on its pivot, holds the image. With the sprite in the atlas's right
// half, its UVs run from 0.5 to 1 across and 0 to 1 upwards.
class ImageTest : public ::testing::Test {
protected:
    ImageTest()
    {
        texture = Texture2D::Create(200, 100, "atlas");
        // The right half of the atlas, with 10-pixel borders for slicing.
        sprite =
            Sprite::Create(texture, Rect(100, 0, 100, 100), Vector2(0.5f, 0.5f), 100.0f, SpriteBorder{10, 10, 10, 10});
        image = &node.AddComponent<Image>();
        image->SetSprite(sprite);
        node.Transform().SetSizeDelta(Vector2(200, 100));
    }

    std::vector<Vector2> Positions() const
    {
        std::vector<Vector2> out;
        for (const UIVertex& v : image->Mesh().Vertices()) {
            out.push_back(v.position.XY());
        }
        return out;
    }

    // Declaration order matters: the scene is built from the loop and the node from the scene, and
    // destruction runs the other way.
    Loop loop;
    Scene scene{loop};
    Node& node = scene.CreateNode("image");
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Sprite> sprite;
    Image* image = nullptr;
};

TEST_F(ImageTest, SimpleMeshCoversTheRectWithTheSpritesUvsAndColourBytes)
{
    image->SetColor(Color(1.0f, 0.5f, 0.0f, 1.0f));
    image->UpdateGeometry();
    ASSERT_EQ(image->Mesh().VertexCount(), 4u);
    // Corners run from bottom left up and round, so vertex 0 is the minimum corner and vertex 2
    // the maximum; later tests rely on this.
    EXPECT_EQ(Positions(), (std::vector<Vector2>{{-100, -50}, {-100, 50}, {100, 50}, {100, -50}}));
    EXPECT_EQ(image->Mesh().GetVertex(0).uv0, Vector2(0.5f, 0.0f));
    EXPECT_EQ(image->Mesh().GetVertex(2).uv0, Vector2(1.0f, 1.0f));
    // 0.5 of 255 is 127.5, which is expected to round up to 128.
    EXPECT_EQ(image->Mesh().GetVertex(0).color, (Color32{255, 128, 0, 255}));
    EXPECT_EQ(image->MainTexture(), texture.get());
}

TEST_F(ImageTest, DirtyVerticesAreRebuiltAtTheFramesLayoutStep)
{
    // The first step clears the dirty state left by the setup, so the next change is seen alone.
    loop.Advance(16);
    EXPECT_FALSE(image->IsVerticesDirty());
    node.Transform().SetSizeDelta(Vector2(50, 50));
    EXPECT_TRUE(image->IsVerticesDirty());
    loop.Advance(16);
    EXPECT_FALSE(image->IsVerticesDirty());
    EXPECT_EQ(Positions().front(), Vector2(-25, -25));
}

TEST_F(ImageTest, PreserveAspectKeepsTheSpriteShapeAroundThePivot)
{
    image->SetPreserveAspect(true);
    image->UpdateGeometry();
    EXPECT_EQ(Positions(), (std::vector<Vector2>{{-50, -50}, {-50, 50}, {50, 50}, {50, -50}}));
}

TEST_F(ImageTest, SlicedKeepsBordersAndCanDropTheCentre)
{
    image->SetType(Image::Type::Sliced);
    image->UpdateGeometry();
    EXPECT_EQ(image->Mesh().VertexCount(), 36u); // nine quads
    // The first quad is the bottom-left corner: 10 units, and 10 texels of the atlas.
    EXPECT_EQ(image->Mesh().GetVertex(2).position.XY(), Vector2(-90, -40));
    // Texel 110 of 200 across is 0.55, and texel 10 of 100 up is 0.1.
    EXPECT_FLOAT_EQ(image->Mesh().GetVertex(2).uv0.x, 0.55f);
    EXPECT_FLOAT_EQ(image->Mesh().GetVertex(2).uv0.y, 0.1f);
    image->SetFillCenter(false);
    image->UpdateGeometry();
    EXPECT_EQ(image->Mesh().VertexCount(), 32u);
    // A rect narrower than both borders shrinks them together.
    node.Transform().SetSizeDelta(Vector2(10, 100));
    image->UpdateGeometry();
    // The rectangle spans -5 to 5 and the borders shrink to 5 each, so they meet at 0.
    EXPECT_EQ(image->Mesh().GetVertex(2).position.x, 0.0f);
}

TEST_F(ImageTest, FilledCutsRectAndUvsFromTheOrigin)
{
    image->SetType(Image::Type::Filled);
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        Vector2 min, max, uvMin, uvMax;
    };
    // The sprite covers UV 0.5 to 1, so a quarter of its width is 0.125: from the start the cut
    // ends at 0.625, from the end it begins at 0.875.
    const Case cases[] = {
        {Image::FillMethod::Horizontal,
         Image::FillOrigin::Start,
         0.25f,
         {-100, -50},
         {-50, 50},
         {0.5f, 0},
         {0.625f, 1}},
        {Image::FillMethod::Horizontal, Image::FillOrigin::End, 0.25f, {50, -50}, {100, 50}, {0.875f, 0}, {1, 1}},
        {Image::FillMethod::Vertical, Image::FillOrigin::Start, 0.5f, {-100, -50}, {100, 0}, {0.5f, 0}, {1, 0.5f}},
        {Image::FillMethod::Vertical, Image::FillOrigin::End, 0.5f, {-100, 0}, {100, 50}, {0.5f, 0.5f}, {1, 1}},
    };
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        image->UpdateGeometry();
        ASSERT_EQ(image->Mesh().VertexCount(), 4u);
        EXPECT_EQ(image->Mesh().GetVertex(0).position.XY(), c.min);
        EXPECT_EQ(image->Mesh().GetVertex(2).position.XY(), c.max);
        EXPECT_EQ(image->Mesh().GetVertex(0).uv0, c.uvMin);
        EXPECT_EQ(image->Mesh().GetVertex(2).uv0, c.uvMax);
    }
    // A negative amount is clamped to zero, and zero adds no quad at all.
    image->SetFillAmount(-1.0f);
    image->UpdateGeometry();
    EXPECT_EQ(image->Mesh().VertexCount(), 0u);
}

TEST_F(ImageTest, NativeSizeUsesTheCanvasReferencePixelsPerUnit)
{
    Node& canvasNode = scene.CreateNode("canvas");
    auto& canvas = canvasNode.AddComponent<Canvas>();
    canvas.SetReferencePixelsPerUnit(50.0f);
    node.SetParent(&canvasNode, false);
    node.Transform().SetAnchorMin(Vector2(0, 0));
    node.Transform().SetAnchorMax(Vector2(1, 1));
    image->SetNativeSize();
    EXPECT_EQ(node.Transform().AnchorMax(), Vector2(0, 0));
    EXPECT_EQ(node.Transform().SizeDelta(), Vector2(50, 50)); // 100 px at 100 ppu over 50 reference
}

// Turns every vertex's alpha byte to half, as a gradient effect would.
class HalfAlpha : public Component, public IMeshModifier {
public:
    void ModifyMesh(VertexHelper& mesh) override
    {
        for (UIVertex& v : mesh.Vertices()) {
            v.color.a = static_cast<std::uint8_t>(v.color.a / 2);
        }
    }
};

TEST_F(ImageTest, MeshModifiersRunAfterTheMeshIsBuiltWhileEnabled)
{
    auto& modifier = node.AddComponent<HalfAlpha>();
    image->UpdateGeometry();
    // Integer halving of 255 gives 127.
    EXPECT_EQ(image->Mesh().GetVertex(0).color.a, 127);
    modifier.SetEnabled(false);
    image->UpdateGeometry();
    // The full value is back because each rebuild starts from a fresh mesh rather than the halved
    // one.
    EXPECT_EQ(image->Mesh().GetVertex(0).color.a, 255);
}

TEST_F(ImageTest, RawImageShowsItsUvWindowAndNativeSize)
{
    Node& rawNode = scene.CreateNode("raw");
    auto& raw = rawNode.AddComponent<RawImage>();
    raw.SetTexture(Texture2D::Create(64, 32));
    raw.SetUvRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
    raw.SetNativeSize();
    EXPECT_EQ(rawNode.Transform().SizeDelta(), Vector2(32, 32));
    raw.UpdateGeometry();
    EXPECT_EQ(raw.Mesh().GetVertex(0).uv0, Vector2(0.5f, 0.0f));
    EXPECT_EQ(raw.Mesh().GetVertex(2).uv0, Vector2(1.0f, 1.0f));
}

TEST_F(ImageTest, AspectRatioFitterModes)
{
    Node& parent = scene.CreateNode("parent");
    parent.Transform().SetSizeDelta(Vector2(400, 200));
    Node& child = parent.CreateChild("child");
    child.Transform().SetSizeDelta(Vector2(100, 100));
    auto& fitter = child.AddComponent<AspectRatioFitter>();
    fitter.SetAspectRatio(0.0f); // refused
    EXPECT_FLOAT_EQ(fitter.AspectRatio(), 1.0f);
    fitter.SetAspectRatio(0.5f);
    struct Case {
        AspectRatioFitter::AspectMode mode;
        Vector2 size;
    };
    // The modes act on one child in turn, so order counts: the first sets the height to 200, and
    // the second takes its width of 100 from that height. The parent is 400 by 200, so fitting is
    // bound by height and enveloping by width.
    const Case cases[] = {
        {AspectRatioFitter::AspectMode::WidthControlsHeight, {100, 200}},
        {AspectRatioFitter::AspectMode::HeightControlsWidth, {100, 200}},
        {AspectRatioFitter::AspectMode::FitInParent, {100, 200}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, {400, 800}},
    };
    for (const Case& c : cases) {
        fitter.SetAspectMode(c.mode);
        EXPECT_EQ(child.Transform().GetRect().Size(), c.size) << static_cast<int>(c.mode);
    }
    // Fit follows the parent's size.
    fitter.SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    parent.Transform().SetSizeDelta(Vector2(40, 300));
    fitter.UpdateRect();
    // Now the width is the limit: 40 wide at ratio 0.5 needs a height of 80, within 300.
    EXPECT_EQ(child.Transform().GetRect().Size(), Vector2(40, 80));
}

} // namespace
} // namespace Platform
