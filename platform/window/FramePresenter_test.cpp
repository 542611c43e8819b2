/*
 * Checks the presenter from scene to pixels, mostly on software renderers that need no display.
 * One group of tests draws ReferenceScene and compares it with a stored PNG, through the headless
 * path and through a hidden window, or compares partial redraws with whole ones. The PresenterTest
 * fixture uses a single textured picture to follow the drawn and skipped counters and the life of
 * texture uploads. Screen is global state: the tests set its size before running frames and reset
 * it when done, since the presenters made with FollowScreen resize their surface to it.
 */
#include "platform/window/FramePresenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/render/ImageDecoder.h"
#include "platform/render/ImageEncoder.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRenderTarget.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "platform/window/Window.h"

namespace Platform {
namespace {

// The positions in ReferenceScene, the spot checks and the stored PNG all depend on this size, so
// changing it means new values and a new reference.
constexpr int W = 120;
constexpr int H = 200;

// Built from the source directory, so the test finds the picture from any working directory and an
// update writes into the source tree.
const std::string ReferencePath = std::string(QUILLORA_SOURCE_DIR) + "/platform/window/FramePresenter_reference.png";

// Places a node by its bottom-left corner in its parent's rectangle.
RectTransform& Place(Node& node, float x, float y, float w, float h)
{
    RectTransform& rt = node.Transform();
    // Both anchors and the pivot sit at the parent's bottom-left, so the anchored position is the
    // node's own corner and the size delta is its full size.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({x, y});
    rt.SetSizeDelta({w, h});
    return rt;
}

// No sprite is set here, so the image is a plain quad in the given colour until the caller adds
// one.
Image& AddImage(Node& parent, const char* name, float x, float y, float w, float h, Color color)
{
    Node& node = parent.CreateChild(name);
    Place(node, x, y, w, h);
    Image& image = node.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

// A 12 x 12 texture: red corners, green edges, blue centre (4-pixel borders).
std::shared_ptr<Texture2D> NineSliceTexture()
{
    auto texture = Texture2D::Create(12, 12, "nine");
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Columns 0 to 3 and 8 to 11 are border, 4 to 7 centre. Both flags set makes a corner,
            // one makes an edge, none the centre.
            const bool ex = x < 4 || x >= 8;
            const bool ey = y < 4 || y >= 8;
            const Color32 c = ex && ey ? Color32{220, 40, 40, 255}
                                       : (ex || ey ? Color32{40, 200, 60, 255} : Color32{50, 70, 230, 255});
            texture->SetPixel32(x, y, c);
        }
    }
    // Point filtering keeps the texel colours unmixed when stretched, which lets the tests compare
    // exact values.
    texture->SetFilter(FilterMode::Point);
    return texture;
}

// Cells are 2 x 2 texels. Texel (0, 0) gives an even sum and colour b, texel (2, 0) gives 1 and
// colour a.
std::shared_ptr<Texture2D> Checker(int size, Color32 a, Color32 b)
{
    auto texture = Texture2D::Create(size, size, "checker");
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            texture->SetPixel32(x, y, ((x / 2 + y / 2) % 2) != 0 ? a : b);
    texture->SetFilter(FilterMode::Point);
    return texture;
}

// The reference scene: every kind of thing the renderer draws, on a 120 x 200 screen.
struct ReferenceScene {
    // Screen gets its size before any canvas is created. Nodes are added from back to front, and
    // the later spot checks rely on which ones overlap.
    explicit ReferenceScene(Loop& loop) : scene(loop)
    {
        Screen::SetSize(W, H);
        Node& root = scene.CreateNode("Canvas");
        root.AddComponent<Canvas>();
        AddImage(root, "Background", 0, 0, W, H, Color(0.12f, 0.12f, 0.16f));

        Image& sliced = AddImage(root, "Sliced", 6, 150, 60, 40, Color::White());
        // The 4-texel borders match those painted by NineSliceTexture, so corners, edges and
        // centre can be told apart by colour.
        sliced.SetSprite(Sprite::Create(nine, Rect(0, 0, 12, 12), {0.5f, 0.5f}, 100.0f, SpriteBorder{4, 4, 4, 4}));
        sliced.SetType(Image::Type::Sliced);

        Image& tinted = AddImage(root, "Tinted", 74, 150, 40, 40, Color(1.0f, 0.6f, 0.1f));
        // The 8-texel checker fills 40 units, so each texel covers 5 pixels and the tint
        // multiplies both greys.
        tinted.SetSprite(Sprite::Create(checker, Rect(0, 0, 8, 8), {0.5f, 0.5f}));

        AddImage(root, "TextQuad", 6, 136, 70, 8, Color(0.95f, 0.95f, 0.95f));

        Node& viewport = root.CreateChild("Viewport");
        Place(viewport, 10, 70, 60, 50);
        viewport.AddComponent<RectMask2D>();
        // In the viewport's own coordinates this spans x -20 to 70 and y -15 to 25, so the 60 x 50
        // mask cuts it on the left, right and bottom. Row, from x 5 to 85, is cut on the right.
        AddImage(viewport, "Content", -20, -15, 90, 40, Color(0.2f, 0.8f, 0.8f));
        AddImage(viewport, "Row", 5, 30, 80, 10, Color(0.9f, 0.3f, 0.7f));

        Node& faded = root.CreateChild("Faded");
        Place(faded, 40, 40, 70, 50);
        // The alpha is on the group and not on the image, so the picture also covers opacity
        // inherited from a parent.
        faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
        AddImage(faded, "Red", 0, 0, 70, 50, Color(1.0f, 0.0f, 0.0f));

        // A second canvas drawn into a render texture, shown at the bottom-left.
        target = RenderTexture::GetTemporary(32, 32);
        target->SetFilter(FilterMode::Point);
        Node& offscreen = scene.CreateNode("Offscreen");
        Canvas& canvas = offscreen.AddComponent<Canvas>();
        canvas.SetRenderMode(Canvas::RenderMode::WorldSpace);
        // Far outside the 120 x 200 screen, so this canvas can be seen only through the texture.
        // Its size equals the texture's, which makes one unit one texel.
        Place(offscreen, 500, 500, 32, 32);
        offscreen.AddComponent<CanvasRenderTarget>().SetTexture(target);
        AddImage(offscreen, "Fill", 0, 0, 32, 32, Color(0.1f, 0.3f, 0.9f));
        // Fills the upper-right quarter only, so a texture shown upside down or mirrored would not
        // match.
        AddImage(offscreen, "Corner", 16, 16, 16, 16, Color(1.0f, 1.0f, 0.2f));
        Node& shown = root.CreateChild("Shown");
        Place(shown, 4, 4, 32, 32);
        shown.AddComponent<RawImage>().SetTexture(target);
    }
    ~ReferenceScene()
    {
        // The body of the destructor runs before the members go, so the scene still exists while
        // the temporary texture is given back.
        RenderTexture::ReleaseTemporary(target);
        Screen::Reset();
    }

    // Declared before the constructor body needs them, and before scene, so the scene is destroyed
    // first and its images never outlive these textures.
    std::shared_ptr<Texture2D> nine = NineSliceTexture();
    std::shared_ptr<Texture2D> checker = Checker(8, {255, 255, 255, 255}, {120, 120, 120, 255});
    std::shared_ptr<RenderTexture> target;
    Scene scene;
};

std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    // A file that cannot be opened yields an empty vector; the decoder's result then has to report
    // the failure.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void ExpectMatchesReference(const std::vector<std::uint8_t>& frame, int width, int height, const char* label)
{
    // The assertions inside end only that helper when they fail, so the calling test goes on to
    // its own checks.
    Testing::ExpectFrameMatchesReference(frame, width, height, ReferencePath, label);
}

// Headless: the surface follows the Screen size.
FramePresenter::Options FollowScreen()
{
    FramePresenter::Options options;
    options.followScreen = true;
    return options;
}

Color32 PixelAt(const std::vector<std::uint8_t>& frame, int width, int x, int yFromTop)
{
    // Four bytes per pixel, rows from the top. For width 120, pixel (7, 48) starts at (48 * 120 +
    // 7) * 4 = 23068.
    const std::size_t i = (static_cast<std::size_t>(yFromTop) * width + x) * 4;
    return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
}

TEST(FramePresenter, HeadlessFrameMatchesTheReferencePicture)
{
    Loop loop;
    ReferenceScene content(loop);
    auto renderer = SdlRenderer::Software(W, H);
    FramePresenter presenter(loop, *renderer, FollowScreen());
    // One frame is enough: the presenter starts out invalid, so the first frame is drawn whole.
    loop.RunFrames(1);
    int w = 0, h = 0;
    const auto frame = presenter.Capture(w, h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    ExpectMatchesReference(frame, w, h, "headless");

    // Spot checks that say what the picture holds, independent of the reference file.
    const auto at = [&](int x, int yUp) { return PixelAt(frame, w, x, H - 1 - yUp); };
    // The scene counts y upwards and the frame downwards, so y 151 is read from row 200 - 1 - 151
    // = 48. The point lies one pixel inside the sliced picture's corner at (6, 150).
    EXPECT_EQ(at(7, 151), (Color32{220, 40, 40, 255})); // sliced corner
    EXPECT_EQ(at(36, 170), (Color32{50, 70, 230, 255})); // sliced centre, stretched
    // The texture is shown from (4, 4), so this is texel (1, 1), where only Fill was drawn: 0.1,
    // 0.3 and 0.9 of 255 round to 26, 77 and 230.
    EXPECT_EQ(at(5, 5), (Color32{26, 77, 230, 255})); // render texture, lower-left quarter
    EXPECT_EQ(at(34, 34), (Color32{255, 255, 51, 255})); // render texture, upper-right quarter
    // Row would reach x 95 at this height, but the mask ends at x 70, so the background shows:
    // 0.12 and 0.16 of 255 round to 31 and 41.
    EXPECT_EQ(at(75, 100), (Color32{31, 31, 41, 255})); // beyond the viewport: clipped away
    const Color32 half = at(100, 45);
    // Half of 255 plus half of the background's 31 is about 143. The tolerance of 2 leaves room
    // for rounding in the blend.
    EXPECT_NEAR(half.r, 128 + 15, 2); // half red over the background
    EXPECT_NEAR(half.g, 15, 2);
}

TEST(FramePresenter, WindowPathGivesTheSamePicture)
{
    // Must come before Window::Open, which starts the video subsystem and so picks the driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::string why;
    Window::Options options;
    options.width = W;
    options.height = H;
    // The same kind of renderer as in the headless test, so both can be held to one reference,
    // byte for byte.
    options.software = true;
    options.hidden = true;
    auto window = Window::Open(options, &why);
    ASSERT_NE(window, nullptr) << why;
    Loop loop;
    ReferenceScene content(loop);
    // ReferenceScene has just set the fixed size; the window's real pixel size takes its place,
    // since this presenter does not follow the Screen.
    Screen::SetSize(window->PixelWidth(), window->PixelHeight());
    int presented = 0;
    FramePresenter::Options shown;
    shown.present = [&] {
        window->Present();
        ++presented;
    };
    FramePresenter presenter(loop, window->Renderer(), shown);
    loop.RunFrames(1);
    // Checked before Capture, so the count is that of the loop's frame alone.
    EXPECT_EQ(presented, 1);
    int w = 0, h = 0;
    const auto frame = presenter.Capture(w, h);
    ExpectMatchesReference(frame, w, h, "window");
}

// A part of the screen drawn again over the kept frame gives the bytes a whole new frame gives:
// changes inside masks, beside and over stretched pictures, faded groups and render textures.
TEST(FramePresenter, PartialFramesEqualFullRedraws)
{
    Loop loop;
    ReferenceScene content(loop);
    auto renderer = SdlRenderer::Software(W, H);
    FramePresenter presenter(loop, *renderer, FollowScreen());
    // A whole first frame is needed, as partial drawing works over a kept one.
    loop.RunFrames(1);
    Node& root = *content.scene.Roots()[0];
    Node& moving = root.CreateChild("Moving");
    Place(moving, 0, 0, 9, 7);
    Image& mover = moving.AddComponent<Image>();
    // Translucent on purpose: if a region were drawn over without restoring what lies beneath, the
    // colour would be blended twice and the bytes would differ.
    mover.SetColor(Color(0.3f, 0.9f, 0.2f, 0.7f));
    Node& row = *root.FindInChildren("Row");
    Node& sliced = *root.FindInChildren("Sliced");
    Node& tinted = *root.FindInChildren("Tinted");
    Image& textQuad = *root.FindInChildren("TextQuad")->GetComponent<Image>();
    CanvasGroup& faded = *root.FindInChildren("Faded")->GetComponent<CanvasGroup>();
    // Roots come in creation order here: 0 is the main canvas, 1 the offscreen one.
    Node& offscreenCorner = *content.scene.Roots()[1]->FindInChildren("Corner");

    // Each change stays in place for the steps after it, so the order of the list matters.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"a small quad in an empty corner",
         [&] {
             moving.Transform().SetAnchoredPosition({100, 2});
         }},
        {"half over the stretched picture",
         [&] {
             // The quad spans x 70 to 79 and the tinted picture starts at 74, so part of it lies
             // beside the picture and part over it.
             moving.Transform().SetAnchoredPosition({70, 160});
         }},
        {"across its lower edge",
         [&] {
             // Spans y 146 to 153, across the tinted picture's lower edge at 150.
             moving.Transform().SetAnchoredPosition({90, 146});
         }},
        {"a row scrolled inside its mask",
         [&] {
             // The row now spans x -7 to 73 and y 22 to 32 in the viewport: cut by the mask on
             // both sides and overlapping Content, which ends at y 25.
             row.Transform().SetAnchoredPosition({-7, 22});
         }},
        {"a sliced picture resized",
         [&] {
             sliced.Transform().SetSizeDelta({52, 33});
         }},
        {"a stretched picture moved by a fraction",
         [&] {
             // Fractional edges fall between pixels, so the damaged region has to cover the pixels
             // they touch.
             tinted.Transform().SetAnchoredPosition({73.4f, 151.6f});
         }},
        {"a quad recoloured", [&] { textQuad.SetColor(Color(0.2f, 0.4f, 0.95f)); }},
        {"a group faded", [&] { faded.SetAlpha(0.3f); }},
        {"a render texture's content",
         [&] {
             // Nothing moves on the main canvas; the change reaches the screen through the
             // texture's version.
             offscreenCorner.Transform().SetAnchoredPosition({8, 8});
         }},
        {"over the screen's edge",
         [&] {
             // Reaches to x 124.5 and y 203.25, past the 120 x 200 screen, so the region has to be
             // cut to the target.
             moving.Transform().SetAnchoredPosition({115.5f, 196.25f});
         }},
    };
    // A second renderer redraws the presenter's list whole, without disturbing the surface under
    // test.
    auto fresh = SdlRenderer::Software(W, H);
    std::uint64_t partials = presenter.PartialFrames();
    for (const Step& step : steps) {
        step.change();
        loop.RunFrames(1);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> kept = presenter.Capture(w, h);
        fresh->Draw(presenter.LastList());
        int fw = 0, fh = 0;
        const std::vector<std::uint8_t> whole = fresh->ReadPixels(fw, fh);
        ASSERT_EQ(kept.size(), whole.size()) << step.what;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < kept.size(); ++i)
            differing += kept[i] != whole[i];
        EXPECT_EQ(differing, 0u) << step.what;
        // Without this check the test would also pass if frames were simply drawn in full.
        EXPECT_EQ(presenter.PartialFrames(), partials + 1) << step.what << ": drawn in full";
        partials = presenter.PartialFrames();
    }
}

// A 16 x 16 screen filled by one RawImage with a 4 x 4 red texture, so what happens to the texture
// decides the whole picture.
class PresenterTest : public ::testing::Test {
protected:
    PresenterTest()
    {
        // Set in the body, after the presenter was built, which is early enough because no frame
        // has run yet.
        Screen::SetSize(16, 16);
        Node& root = scene.CreateNode("Canvas");
        root.AddComponent<Canvas>();
        texture->Fill({255, 0, 0, 255});
        Node& node = root.CreateChild("Picture");
        Place(node, 0, 0, 16, 16);
        raw = &node.AddComponent<RawImage>();
        raw->SetTexture(texture);
    }
    ~PresenterTest() override { Screen::Reset(); }

    Color32 Centre()
    {
        int w = 0, h = 0;
        return PixelAt(presenter.Capture(w, h), w, 8, 8);
    }

    Loop loop;
    Scene scene{loop};
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::Software(16, 16);
    FramePresenter presenter{loop, *renderer, FollowScreen()};
    std::shared_ptr<Texture2D> texture = Texture2D::Create(4, 4, "pixels");
    RawImage* raw = nullptr;
};

TEST_F(PresenterTest, UnchangedFramesAreNotDrawnButTextureWritesAre)
{
    // The first frame is drawn, the next two have equal lists and are counted as skipped.
    loop.RunFrames(3);
    EXPECT_EQ(presenter.DrawnFrames(), 1u);
    EXPECT_EQ(presenter.SkippedFrames(), 2u);
    EXPECT_EQ(Centre(), (Color32{255, 0, 0, 255}));

    // Pixels written into the texture (as a growing glyph atlas does) reach the screen.
    texture->Fill({0, 0, 255, 255});
    loop.RunFrames(1);
    EXPECT_EQ(presenter.DrawnFrames(), 2u);
    EXPECT_EQ(Centre(), (Color32{0, 0, 255, 255}));

    // Writing through the raw pixels must be noticed just as Fill is; no separate call announces
    // the change.
    auto pixels = texture->MutablePixels();
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{255});
    loop.RunFrames(1);
    EXPECT_EQ(Centre(), (Color32{255, 255, 255, 255}));

    raw->Transform().SetAnchoredPosition({1, 0});
    loop.RunFrames(1);
    // One first frame, two texture writes and one move make four. The captures in between do not
    // add to the count.
    EXPECT_EQ(presenter.DrawnFrames(), 4u);
}

TEST_F(PresenterTest, DestroyedTexturesDropOutAndFreeTheirUpload)
{
    loop.RunFrames(1);
    EXPECT_EQ(renderer->UploadedTextureCount(), 1u);
    // Gone between building the list and capturing it: the frame is drawn without it.
    texture->Destroy();
    // The upload is gone at once, without waiting for a frame.
    EXPECT_EQ(renderer->UploadedTextureCount(), 0u);
    // Capture sees that a texture was released since the draw and draws the kept list again, which
    // leaves only the black clear colour.
    EXPECT_EQ(Centre(), (Color32{0, 0, 0, 255}));
    loop.RunFrames(1);
    EXPECT_EQ(Centre(), (Color32{255, 255, 255, 255})); // a plain quad in the graphic's colour

    auto other = Texture2D::Create(2, 2, "short-lived");
    raw->SetTexture(other);
    loop.RunFrames(1);
    EXPECT_EQ(renderer->UploadedTextureCount(), 1u);
    // The component lets go first, so the reset below drops the last owner. The presenter's kept
    // list still names the texture, yet must not keep its upload alive.
    raw->SetTexture(nullptr);
    other.reset();
    EXPECT_EQ(renderer->UploadedTextureCount(), 0u);
    // This frame is compared with a list built while the texture still existed, and has to get
    // through that.
    loop.RunFrames(1);
}

TEST_F(PresenterTest, OversizedTextureIsRefusedWithOneLogLine)
{
    std::vector<std::string> errors;
    // Declared after errors and so destroyed before it, which keeps the callback from writing to a
    // vector that is gone.
    Subscription log = EngineLog::AddCallback([&](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Error)
            errors.push_back(message);
    });
    // Set before the first frame, so the 4 x 4 texture is over the limit the first time it is
    // needed.
    renderer->SetMaxTextureSize(2);
    loop.RunFrames(1);
    // New content makes the second frame draw again, and even then the error must not be repeated.
    texture->Fill({0, 255, 0, 255});
    loop.RunFrames(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'pixels'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("4 x 4"), std::string::npos) << errors[0];
    EXPECT_EQ(Centre(), (Color32{0, 0, 0, 255}));
}

TEST_F(PresenterTest, TinyAndEmptyScreensDrawWithoutFault)
{
    // One pixel, nothing at all, and a narrow tall strip. The empty picture set below adds a quad
    // without area.
    const std::pair<int, int> sizes[] = {{1, 1}, {0, 0}, {3, 400}};
    for (auto [w, h] : sizes) {
        Screen::SetSize(w, h);
        raw->Transform().SetSizeDelta({0, 0});
        loop.RunFrames(1);
        // A surface cannot be empty, so a Screen of 0 x 0 is expected to give 1 x 1.
        EXPECT_EQ(renderer->OutputWidth(), std::max(w, 1));
        EXPECT_EQ(renderer->OutputHeight(), std::max(h, 1));
    }
}

TEST(FramePresenter, ScreenshotIsWrittenAsPng)
{
    Screen::SetSize(8, 4);
    Loop loop;
    Scene scene(loop);
    Node& root = scene.CreateNode("Canvas");
    root.AddComponent<Canvas>();
    AddImage(root, "Left", 0, 0, 4, 4, Color(0, 1, 0));
    auto renderer = SdlRenderer::Software(8, 4);
    FramePresenter presenter(loop, *renderer, FollowScreen());
    loop.RunFrames(1);
    const auto path = std::filesystem::temp_directory_path() / "quillora-presenter-shot.png";
    ASSERT_TRUE(presenter.SaveScreenshot(path.string()));
    const DecodedImage image = ImageDecoder::Decode(ReadFile(path.string()));
    // Removed before the checks on the image, so a failing one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(image.Ok()) << image.error;
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 4);
    // Index 1 is the green byte of the first pixel and 4 * 7 + 1 = 29 that of the eighth. All rows
    // are alike, so it does not matter which row the decoder puts first.
    EXPECT_EQ(image.rgba[1], 255); // green on the left
    EXPECT_EQ(image.rgba[4 * 7 + 1], 0); // black on the right

    std::string why;
    // A folder that does not exist makes the writer fail, which must return false and fill in the
    // reason.
    EXPECT_FALSE(presenter.SaveScreenshot("/nonexistent-folder/shot.png", &why));
    EXPECT_FALSE(why.empty());
    Screen::Reset();
}

} // namespace
} // namespace Platform
