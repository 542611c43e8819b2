/*
 * Checks how blurred copies of sprites are made, shared and let go, together with the components
 * that show them. A copy belongs to a source sprite, a divisor and a sample count, and lives while
 * some link, an address named by its user, still holds it. Some tests ask the manager for a copy
 * directly, with the address of a local int as the link; others set up components on scene nodes
 * and look at the sprite their Image ends up with. The fixture's loop has to be run where a result
 * depends on frames, as with node destruction and fades.
 */
#include "src/ui/BlurredSpritesManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/render/Graphics.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/ConfigToolHelper.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/ui/BlurImage.h"
#include "src/ui/BlurredBackground.h"
#include "src/ui/BlurredBackgroundSource.h"
#include "src/ui/BlurredFromLoadableImage.h"
#include "src/ui/BlurredSpriteRenderer.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/MatchBackgroundSprite.h"

namespace Orvane::UI {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every call makes a new texture and sprite, so two calls with the same size and name still give
// the cache two different sources. The plain opaque fill is enough where only sizes, names and
// identity are compared.
std::shared_ptr<Platform::Sprite> SpriteOf(int width, int height, const std::string& name = "source")
{
    auto texture = Platform::Texture2D::Create(width, height, name);
    texture->Fill(Platform::Color32{200, 100, 50, 255});
    auto sprite =
        Platform::Sprite::Create(texture, Platform::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                 Platform::Vector2(0.5f, 0.5f));
    sprite->SetName(name);
    return sprite;
}

class BlurredSpritesManagerTest : public ::testing::Test {
protected:
    // The manager, image, numbers and source are all in place before SetIsBlurred(true), and the
    // tests read the shown sprite right after this returns, without running a frame. The component
    // sits on its own node, so destroying that node is what ends its link.
    BlurImage& AddBlurImage(const std::shared_ptr<Platform::Sprite>& source)
    {
        Platform::Node& node = scene.CreateNode("blur");
        auto& image = node.AddComponent<Platform::Image>();
        auto& blur = node.AddComponent<BlurImage>();
        blur.Construct(manager);
        blur.SetImage(&image);
        blur.SetBlurNumbers(4, 5);
        blur.SetSourceSprite(source);
        blur.SetIsBlurred(true);
        return blur;
    }

    static std::shared_ptr<Platform::Sprite> Shown(const BlurImage& blur)
    {
        return blur.GetNode().GetComponent<Platform::Image>()->GetSprite();
    }

    // The loop comes before the scene because the scene is built from it; members are destroyed in
    // reverse, so the loop also outlives the scene.
    Platform::Loop loop;
    Platform::Scene scene{loop};
    // No configuration is given, so tests that need certain numbers pass them themselves and
    // placement lookups end in the fallback.
    BlurredSpritesManager manager{nullptr};
};

TEST_F(BlurredSpritesManagerTest, SameSourceAndNumbersShareOneCopyUntilTheLastLinkLetsGo)
{
    const auto source = SpriteOf(64, 32);
    BlurImage& first = AddBlurImage(source);
    BlurImage& second = AddBlurImage(source);
    const std::shared_ptr<Platform::Sprite> shared = Shown(first);
    ASSERT_TRUE(shared);
    EXPECT_EQ(Shown(second), shared);
    EXPECT_EQ(manager.CachedCount(), 1u);
    // The name carries the source's name and both numbers, here divisor 4 and samples 5.
    EXPECT_EQ(shared->GetTexture()->Name(), "Blurred [source], d:4 s:5");
    // The test keeps its own handles to sprite and texture, so IsDestroyed can still be asked
    // after the manager has dropped the copy.
    const std::shared_ptr<Platform::Texture2D> texture = shared->GetTexture();

    // Only one of the two links goes here, so the copy has to stay for the second component; the
    // second destruction is the one that may take it away.
    first.GetNode().Destroy();
    loop.RunFrames(1);
    EXPECT_FALSE(texture->IsDestroyed());
    EXPECT_FALSE(shared->IsDestroyed());

    second.GetNode().Destroy();
    loop.RunFrames(1);
    EXPECT_TRUE(texture->IsDestroyed());
    EXPECT_TRUE(shared->IsDestroyed());
    EXPECT_EQ(manager.CachedCount(), 0u);
}

TEST_F(BlurredSpritesManagerTest, OtherNumbersOrSourcesGetTheirOwnCopies)
{
    const auto source = SpriteOf(64, 32);
    // Only the addresses of these ints matter as links, so they are never given values.
    int links[3];
    const auto a = manager.GetBlurredSprite(source, &links[0], 4, 5);
    const auto b = manager.GetBlurredSprite(source, &links[1], 4, 6);
    const auto c = manager.GetBlurredSprite(source, &links[2], 2, 5);
    // This source has the same size and name as the first but is another object, so it gets its
    // own copy. The link already holds a, which shows that one link can hold several copies.
    const auto d = manager.GetBlurredSprite(SpriteOf(64, 32), &links[0], 4, 5);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, d);
    EXPECT_EQ(manager.CachedCount(), 4u);
    // Letting go of the first link frees both a and d, so 4 entries become 2; b and c hang on
    // links of their own.
    manager.ReleaseByLink(&links[0]);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_TRUE(d->IsDestroyed());
    EXPECT_FALSE(b->IsDestroyed());
    EXPECT_EQ(manager.CachedCount(), 2u);
    // Dispose destroys the remaining copies although their links were never released.
    manager.Dispose();
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_TRUE(c->IsDestroyed());
    EXPECT_EQ(manager.GetBlurredSprite(source, &links[0], 4, 5), nullptr) << "a disposed manager makes nothing";
}

TEST_F(BlurredSpritesManagerTest, BlurredSizesRoundHalvesToEvenAndNeverVanish)
{
    struct Case {
        float side;
        int divisor;
        int expected;
    };
    // Exact halves go to the even neighbour: 101 / 2 = 50.5 gives 50, 24 / 16 = 1.5 and 40 / 16 =
    // 2.5 both give 2, and 56 / 16 = 3.5 gives 4. 7 / 16 = 0.4375 would round to 0, so the result
    // is held at 1 to leave a texture with at least one pixel.
    const Case cases[] = {{101, 2, 50}, {50, 2, 25}, {24, 16, 2}, {40, 16, 2}, {56, 16, 4}, {7, 16, 1}, {1, 16, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(BlurredSpriteRenderer::BlurredSide(c.side, c.divisor), c.expected) << c.side << " / " << c.divisor;

    int link = 0;
    // The same rounding seen through a real copy: 101 x 50 with divisor 2 becomes 50 x 25.
    const auto blurred = manager.GetBlurredSprite(SpriteOf(101, 50), &link, 2, 3);
    EXPECT_EQ(blurred->GetTexture()->Width(), 50);
    EXPECT_EQ(blurred->GetTexture()->Height(), 25);
    EXPECT_EQ(blurred->GetTexture()->WrapMode(), Platform::TextureWrapMode::Mirror);
    EXPECT_EQ(blurred->Pivot(), Platform::Vector2(0.5f, 0.5f));
}

TEST_F(BlurredSpritesManagerTest, BothPassesSpreadASinglePointAcrossAndUp)
{
    auto texture = Platform::Texture2D::Create(9, 9, "dot");
    texture->Fill(Platform::Color32{0, 0, 0, 255});
    texture->SetPixel32(4, 4, Platform::Color32{255, 255, 255, 255});
    auto dot = Platform::Sprite::Create(texture, Platform::Rect(0, 0, 9, 9), Platform::Vector2(0.5f, 0.5f));
    int link = 0;
    // A divisor of 1 keeps the picture at 9 x 9, so pixels of the copy can be compared with the
    // place of the white dot at (4, 4).
    const auto blurred = manager.GetBlurredSprite(dot, &link, 1, 5);
    const Platform::Texture2D& out = *blurred->GetTexture();
    const int centre = out.GetPixel32(4, 4).r;
    EXPECT_GT(centre, 0);
    EXPECT_LT(centre, 255);
    EXPECT_GT(out.GetPixel32(5, 4).r, 0) << "spread across";
    EXPECT_GT(out.GetPixel32(4, 5).r, 0) << "spread up";
    // One pass alone moves light only along a row or a column, so the diagonal neighbour can be
    // lit only when the second pass works on the result of the first.
    EXPECT_GT(out.GetPixel32(5, 5).r, 0) << "both passes ran";
    EXPECT_EQ(out.GetPixel32(0, 0).r, 0) << "beyond the kernel";
    // The spread is even on both sides: left matches right, and above matches below.
    EXPECT_EQ(out.GetPixel32(5, 4).r, out.GetPixel32(3, 4).r);
    EXPECT_EQ(out.GetPixel32(4, 5).r, out.GetPixel32(4, 3).r);
}

// The renderer copies opaque pictures without blending them: the blur says when it made one.
TEST_F(BlurredSpritesManagerTest, TheBlurOfAnOpaquePictureIsMarkedOpaqueAndOfAPartlyClearOneIsNot)
{
    for (const std::uint8_t alpha : {255, 0}) {
        SCOPED_TRACE(static_cast<int>(alpha));
        auto texture = Platform::Texture2D::Create(9, 9, "dot " + std::to_string(alpha));
        texture->Fill(Platform::Color32{0, 0, 0, 255});
        // In the second round this one clear pixel among 81 is enough to lose the opaque mark.
        texture->SetPixel32(4, 4, Platform::Color32{255, 255, 255, alpha});
        auto dot = Platform::Sprite::Create(texture, Platform::Rect(0, 0, 9, 9), Platform::Vector2(0.5f, 0.5f));
        int link = 0;
        const auto blurred = manager.GetBlurredSprite(dot, &link, 1, 5);
        EXPECT_EQ(blurred->GetTexture()->IsOpaque(), alpha == 255);
    }
}

TEST_F(BlurredSpritesManagerTest, InvalidNumbersFallBackWithALogLine)
{
    Orvane::Testing::ErrorLines errors;
    int link = 0;
    const auto source = SpriteOf(64, 64);
    // Both numbers are invalid, yet a sprite still comes back: the fallback makes it 64 / 16 = 4
    // pixels wide, and a single line reports both values.
    const auto blurred = manager.GetBlurredSprite(source, &link, 0, -3);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->GetTexture()->Width(), 4) << "the fallback divisor of 16";
    EXPECT_THAT(errors.Lines(),
                ElementsAre("[BlurredSpritesManager] Invalid blur parameters, divisor = 0, samples = -3. "
                            "The fallback config is used."));
}

TEST_F(BlurredSpritesManagerTest, WithoutTheRemoteConfigurationPlacementsUseTheFallback)
{
    Orvane::Testing::ErrorLines errors;
    const BlurPlacementConfig placement = manager.GetPlacementConfig("audio_player");
    EXPECT_EQ(placement.sizeDivisor, 16);
    EXPECT_EQ(placement.samples, 16);
    // An ASSERT, because the next check indexes into the list.
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_THAT(errors.Lines()[0],
                ::testing::StartsWith("[BlurredSpritesManager] Game balance controller isn't ready yet."));
}

// Stands outside the fixture because its manager needs a real game balance configuration instead
// of null.
TEST(BlurConfigTest, PlacementsByIdWithTheDefaultInAnyCase)
{
    Config::Testing::ConfigServices services(Config::ConfigToolHelper::CollectDefaults());
    ASSERT_TRUE(services.Start());
    BlurredSpritesManager manager(services.gameBalance.get());
    // Collecting begins after the services have started, so only lines from the lookups are
    // counted.
    Orvane::Testing::ErrorLines errors;
    EXPECT_EQ(manager.GetPlacementConfig("audio_player").sizeDivisor, 8);
    EXPECT_EQ(manager.GetPlacementConfig("audio_player").samples, 24);
    // The default's id is recognised in upper case without a log line, while other ids must match
    // exactly: Audio_Player below misses audio_player, gets the default 16 instead of 8 and leaves
    // a line.
    EXPECT_EQ(manager.GetPlacementConfig("DEFAULT_BLUR_CONFIG").sizeDivisor, 16);
    EXPECT_EQ(manager.GetPlacementConfig("").sizeDivisor, 16);
    EXPECT_THAT(errors.Lines(), IsEmpty());
    EXPECT_EQ(manager.GetPlacementConfig("Audio_Player").sizeDivisor, 16);
    EXPECT_THAT(errors.Lines(),
                ElementsAre("[BlurConfig] Can't find blur config with id: <Audio_Player>! Used default."));

    BlurConfig repeated;
    repeated.defaultBlurPlacementConfig = {"default_blur_config", 16, 16};
    repeated.blurPlacementConfigs = {{"card", 2, 3}, {"card", 4, 5}};
    // The first of two entries with the same id wins, so the divisor is 2 and not 4.
    EXPECT_EQ(repeated.GetConfig("card").sizeDivisor, 2);
    // Asking again must not report the repeated id again: the 2 lines counted below are one for
    // Audio_Player and one for card.
    EXPECT_EQ(repeated.GetConfig("card").sizeDivisor, 2);
    EXPECT_EQ(errors.Lines().back(), "[BlurConfig] Found duplicate of blur config with id: <card>. Fix config!");
    EXPECT_EQ(errors.Lines().size(), 2u) << "the list is read once";
}

TEST_F(BlurredSpritesManagerTest, HelperFallsBackToMaterialsWithoutRenderTextureCopies)
{
    // Support is read when a manager is built, so the flag can go back right after and this
    // manager stays unsupported. The flag is global and has to be restored for whatever runs
    // later; the fixture's own manager was built before it changed.
    Platform::Graphics::SetCopyTextureSupported(false);
    BlurredSpritesManager unsupported(nullptr);
    Platform::Graphics::SetCopyTextureSupported(true);
    ASSERT_FALSE(unsupported.IsSupported());
    Platform::Node& node = scene.CreateNode("helper");
    auto& image = node.AddComponent<Platform::Image>();
    const auto source = SpriteOf(32, 32);
    auto blurMaterial = std::make_shared<Platform::Material>();
    auto defaultMaterial = std::make_shared<Platform::Material>();
    int link = 0;
    // Without support the image shows the source itself, and the blurred look is left to the
    // material.
    unsupported.SetBlurredHelper(true, source, image, &link, blurMaterial, defaultMaterial, 2, 2);
    EXPECT_EQ(image.GetSprite(), source);
    EXPECT_EQ(image.GetMaterial(), blurMaterial);
    unsupported.SetBlurredHelper(false, source, image, &link, blurMaterial, defaultMaterial, 2, 2);
    EXPECT_EQ(image.GetMaterial(), defaultMaterial);

    // With support the same call puts a real copy into the image, 32 / 2 = 16 pixels wide.
    manager.SetBlurredHelper(true, source, image, &link, blurMaterial, defaultMaterial, 2, 2);
    EXPECT_NE(image.GetSprite(), source);
    EXPECT_EQ(image.GetSprite()->GetTexture()->Width(), 16);
}

TEST_F(BlurredSpritesManagerTest, BlurredFromLoadableImageFollowsTheShownPicture)
{
    Platform::HttpClient http{loop};
    ContentLoaderPool pool{&http};
    Platform::Node& node = scene.CreateNode("picture");
    auto& pictureImage = node.AddComponent<Platform::Image>();
    auto& loadable = node.AddComponent<LoadableImage>();
    loadable.Construct(pool, nullptr);
    loadable.SetImage(&pictureImage);

    Platform::Node& backdrop = scene.CreateNode("backdrop");
    auto& backdropImage = backdrop.AddComponent<Platform::Image>();
    auto& group = backdrop.AddComponent<Platform::CanvasGroup>();
    auto& blurred = backdrop.AddComponent<BlurredFromLoadableImage>();
    blurred.Construct(manager);
    blurred.SetImage(&backdropImage);
    blurred.SetCanvasGroup(&group, 0.3f);
    blurred.SetBlurNumbers(8, 4);
    blurred.Follow(loadable);
    // No picture is shown yet, so the backdrop has no sprite and is kept at alpha 0.
    EXPECT_EQ(backdropImage.GetSprite(), nullptr);
    EXPECT_EQ(group.Alpha(), 0.0f);

    const auto source = SpriteOf(80, 40);
    // The picture is handed over ready-made, and the backdrop has its copy before this call
    // returns: 80 / 8 = 10 pixels wide.
    loadable.SetTextures("https://cdn.example/a.webp", source->GetTexture(), source);
    ASSERT_TRUE(backdropImage.GetSprite());
    EXPECT_EQ(backdropImage.GetSprite()->GetTexture()->Width(), 10);
    // The sprite is set at once but the group fades in, so full alpha is checked only after time
    // has passed.
    loop.Advance(400);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    const auto firstCopy = backdropImage.GetSprite();

    // Clearing needs no time to pass: the sprite is gone and alpha is 0 right away, and the copy
    // is destroyed because its only link let go.
    loadable.SetupIcon("");
    EXPECT_EQ(backdropImage.GetSprite(), nullptr);
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_TRUE(firstCopy->IsDestroyed());
}

TEST_F(BlurredSpritesManagerTest, BlurredBackgroundWithoutASourceTurnsInvisible)
{
    Orvane::Testing::ErrorLines errors;
    Platform::Node& node = scene.CreateNode("backdrop");
    auto& image = node.AddComponent<Platform::Image>();
    auto& match = node.AddComponent<MatchBackgroundSprite>();
    auto& background = node.AddComponent<BlurredBackground>();
    background.Construct(manager);
    background.Setup(image, match);
    // With no source to be found, the component hides its image through the colour's alpha and
    // logs a line.
    background.UpdateBlur();
    EXPECT_EQ(image.GetColor().a, 0.0f);
    EXPECT_THAT(errors.Lines(), ElementsAre("[DefaultLogChannel] Blurred background source not found"));

    Platform::Node& behind = scene.CreateNode("behind");
    auto& behindImage = behind.AddComponent<Platform::Image>();
    behindImage.SetSprite(SpriteOf(160, 320));
    // The source is never passed to the background: adding this component to an active node is
    // enough for the class-wide HasSource to find it.
    behind.AddComponent<BlurredBackgroundSource>().SetImage(&behindImage);
    ASSERT_TRUE(BlurredBackgroundSource::HasSource());
    background.UpdateBlur();
    ASSERT_TRUE(image.GetSprite());
    // A sixteenth of the source's width: 160 / 16 = 10.
    EXPECT_EQ(image.GetSprite()->GetTexture()->Width(), 10);
    EXPECT_EQ(match.Background(), &behind.Transform());
    // Deactivating the node withdraws its source, so the class-wide state is empty again at the
    // end of the test.
    behind.SetActive(false);
    EXPECT_FALSE(BlurredBackgroundSource::HasSource());
}

TEST_F(BlurredSpritesManagerTest, MatchBackgroundSpriteMapsTheLowerHalfToTheLowerHalfOfTheBackground)
{
    Platform::Node& backgroundNode = scene.CreateNode("background");
    backgroundNode.Transform().SetSizeDelta(Platform::Vector2(200, 400));
    Platform::Node& element = scene.CreateNode("element");
    element.Transform().SetSizeDelta(Platform::Vector2(200, 200));
    // Measured from a common centre, the background spans y from -200 to 200 and the element from
    // -200 to 0, so v must run from 0 to 200 / 400 = 0.5. Equal widths make u run the full 0 to 1.
    element.Transform().SetAnchoredPosition(Platform::Vector2(0, -100));
    auto& image = element.AddComponent<Platform::Image>();
    auto& match = element.AddComponent<MatchBackgroundSprite>();
    match.SetBackground(&backgroundNode.Transform());
    // Builds the mesh now, so its vertices can be read without drawing a frame.
    image.UpdateGeometry();
    // Both start at the far end of the range, so the first vertex already replaces them.
    float minV = 1, maxV = 0;
    std::vector<int> alphas;
    for (const Platform::UIVertex& v : image.Mesh().Vertices()) {
        minV = std::min(minV, v.uv0.y);
        maxV = std::max(maxV, v.uv0.y);
        // The condition becomes 1 or 0 for the comparison: a vertex whose u lies on neither side
        // edge gives 0 and fails.
        EXPECT_FLOAT_EQ(v.uv0.x == 0.0f || v.uv0.x == 1.0f ? 1.0f : 0.0f, 1.0f);
        alphas.push_back(v.color.a);
    }
    EXPECT_FLOAT_EQ(minV, 0.0f);
    EXPECT_FLOAT_EQ(maxV, 0.5f);
    // Opaque at the top, transparent at the bottom (bottom-left, top-left, top-right, bottom-right).
    EXPECT_THAT(alphas, ElementsAre(0, 255, 255, 0));
}

} // namespace
} // namespace Orvane::UI
