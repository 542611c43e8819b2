/*
 * Draws a popup over a full screen with the software renderer and checks the result twice. The
 * templates are replaced by flat coloured rectangles, so the expected colours can be worked out by
 * hand. After the popup has faded in, one frame is captured, single pixels are compared with those
 * colours, and then the whole frame is compared with the reference picture.
 */
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Image.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Orvane::Testing {
namespace {

constexpr int W = 120;
constexpr int H = 200;
const std::string ReferencePath = std::string(QUILLORA_SOURCE_DIR) + "/src/screens/ScreenStackPicture_reference.png";

// Anchors and pivot sit at the parent's lower left corner, so x and y are that corner's offset and
// w and h the plain size. The stripe at y 150 with height 20 covers rows 150 to 169 from the
// bottom.
void Place(Platform::Node& node, float x, float y, float w, float h)
{
    Platform::RectTransform& rect = node.Transform();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({x, y});
    rect.SetSizeDelta({w, h});
}

Platform::Color32 PixelAt(const std::vector<std::uint8_t>& frame, int x, int yFromBottom)
{
    // The frame starts at the top row with four bytes a pixel, while the scene counts from the
    // bottom. For (5, 20) the row is 200 - 1 - 20 = 179 and the index (179 * 120 + 5) * 4 = 85940.
    const std::size_t i = (static_cast<std::size_t>(H - 1 - yFromBottom) * W + x) * 4;
    return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
}

// A popup over a full screen, headless: the screen shows through the popup's dimmed background.
TEST(ScreenStackPicture, PopupOverAScreenDimsWhatLiesBelow)
{
    ScreenStackFixture t;
    Platform::Screen::SetSize(W, H);
    struct ScreenReset {
        // A failed ASSERT returns from the test early; the destructor still restores the shared
        // screen size.
        ~ScreenReset() { Platform::Screen::Reset(); }
    } screenReset;
    Platform::Node& ui = *t.layers.Screens().Parent();
    ui.AddComponent<Platform::Canvas>();
    // Takes the place of the template the fixture's constructor registered under this path, so it
    // has to come before Open.
    t.templates.Register("Screens/ShopScreen", [&t](Platform::Node& root) {
        root.SetName("shop");
        root.Transform().FillParent();
        root.AddComponent<ShopScreen>().journal = &t.journal;
        root.AddComponent<Platform::Image>().SetColor(Platform::Color(0.2f, 0.4f, 0.8f));
        Platform::Node& stripe = root.CreateChild("Stripe");
        Place(stripe, 0, 150, W, 20);
        stripe.AddComponent<Platform::Image>().SetColor(Platform::Color(1.0f, 0.8f, 0.0f));
    });
    t.templates.Register("Popups/NoAdsPopup", [&t](Platform::Node& root) {
        root.SetName("popup");
        root.Transform().FillParent();
        auto& popup = root.AddComponent<NoAdsPopup>();
        popup.journal = &t.journal;
        Platform::Node& background = root.CreateChild("Background");
        background.Transform().FillParent();
        background.AddComponent<Platform::Image>().SetColor(Platform::Color(0, 0, 0, 0.6f));
        popup.SetPopupBackground(&background.AddComponent<Platform::CanvasGroup>());
        // Created after the background, so it is drawn over the dim and keeps its own colour.
        Platform::Node& panel = root.CreateChild("Panel");
        Place(panel, 20, 60, 80, 60);
        panel.AddComponent<Platform::Image>().SetColor(Platform::Color(0.95f, 0.95f, 0.95f));
    });
    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(t.loop, *renderer, options);

    t.Open<ShopScreen>("shop");
    t.Open<NoAdsPopup>("popup");
    t.loop.Advance(300);
    t.loop.RunFrames(1);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    // Checked with ASSERT because PixelAt computes its index from W and H.
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);

    // What the picture holds, independent of the reference file: the panel, and the screen
    // and its stripe at 40 % under the dim.
    const Platform::Color32 panel = PixelAt(frame, 60, 90);
    // 0.95 * 255 is about 242.
    EXPECT_NEAR(panel.r, 242, 2);
    const Platform::Color32 dimmed = PixelAt(frame, 5, 20);
    // The dim has alpha 0.6, so 0.4 of the screen's colour remains: 0.2 * 255 * 0.4 is about 20,
    // and likewise 41 for green and 82 for blue.
    EXPECT_NEAR(dimmed.r, 20, 2);
    EXPECT_NEAR(dimmed.g, 41, 2);
    EXPECT_NEAR(dimmed.b, 82, 2);
    const Platform::Color32 stripe = PixelAt(frame, 5, 160);
    EXPECT_NEAR(stripe.r, 102, 2);
    EXPECT_NEAR(stripe.g, 82, 2);
    EXPECT_NEAR(stripe.b, 0, 2);

    Platform::Testing::ExpectFrameMatchesReference(frame, W, H, ReferencePath, "ScreenStackPicture");
}

} // namespace
} // namespace Orvane::Testing
