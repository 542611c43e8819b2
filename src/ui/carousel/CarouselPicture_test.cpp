/*
 * Renders a small banner carousel with its dots through the software renderer and checks the
 * result twice: a few pixels by colour, then the whole frame against a stored picture. The pixel
 * checks help to tell which part is off when the picture differs. Scene coordinates count from the
 * bottom and the frame's rows from the top, and PixelAt turns one into the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/SdlRenderer.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/ui/carousel/CarouselFixture_testsupport.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/carousel/InfiniteCarouselDotsIndicator.h"
#include "src/ui/carousel/InfiniteCarouselIndicatorDot.h"

namespace Orvane::UI::Testing {
namespace {

constexpr int W = 160;
constexpr int H = 120;
constexpr const char* DotTemplate = "Test/PictureDot";
const std::string ReferencePath = std::string(QUILLORA_SOURCE_DIR) + "/src/ui/carousel/CarouselPicture_reference.png";

Platform::Color32 PixelAt(const std::vector<std::uint8_t>& frame, int x, int yFromBottom)
{
    // Four bytes per pixel, top row first: x = 80 at height 70 is row 120 - 1 - 70 = 49, so its
    // bytes start at (49 * 160 + 80) * 4 = 31680.
    const std::size_t i = (static_cast<std::size_t>(H - 1 - yFromBottom) * W + x) * 4;
    return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
}

// Three wrapping banners 120 wide with 10 between them, the second one in view, and their
// dots below: the wide white dot is the selected one.
TEST(CarouselPicture, TheSelectedBannerIsCentredWithItsNeighboursPeekingIn)
{
    CanvasFixture f(W, H);
    RegisterDotTemplate(DotTemplate, Platform::Color(1, 1, 1), Platform::Color(0.5f, 0.5f, 0.5f));
    f.parentNode.AddComponent<Platform::Image>().SetColor(Platform::Color(0.1f, 0.1f, 0.15f));
    Platform::Node& carouselNode = f.parentNode.CreateChild("Carousel");
    Place(carouselNode, 0, 30, W, 80);
    auto& carousel = carouselNode.AddComponent<InfiniteCarousel>();
    carousel.SetPanelWidth(120.0f);
    carousel.SetHorizontalSpacing(10.0f);
    Platform::Node& dotsNode = f.parentNode.CreateChild("Dots");
    dotsNode.SetActive(false);
    Place(dotsNode, 0, 10, W, 8);
    auto& layout = dotsNode.AddComponent<Platform::HorizontalLayoutGroup>();
    layout.SetSpacing(6.0f);
    layout.SetChildControlWidth(false);
    layout.SetChildControlHeight(false);
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    layout.SetChildAlignment(Platform::TextAnchor::MiddleCenter);
    auto& dots = dotsNode.AddComponent<InfiniteCarouselDotsIndicator>();
    dots.SetCarousel(&carousel);
    dots.SetDotTemplate(DotTemplate);
    dotsNode.SetActive(true);
    const Platform::Color colours[] = {{0.9f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.3f}, {0.2f, 0.4f, 0.9f}};
    for (const Platform::Color& colour : colours) {
        Platform::Node& panel = f.canvasNode.CreateChild("Banner");
        Place(panel, 0, 0, 120, 80);
        panel.Transform().SetPivot({0.5f, 0.0f});
        panel.AddComponent<Platform::Image>().SetColor(colour);
        carousel.Add(panel.AddComponent<RecordingPanel>());
    }
    carousel.SelectNext();
    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(f.loop, *renderer, options);
    // A full second, well past the dots' 0.2 s change, so the picture shows them at rest.
    f.loop.RunFrames(100);
    int w = 0;
    int h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    // Done before the first ASSERT, which would leave the test on failure and keep the template
    // registered.
    Platform::TemplateRegistry::Shared().Unregister(DotTemplate);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);

    // Green in the middle, blue peeking in on the right and red on the left (it wrapped round).
    EXPECT_GT(PixelAt(frame, 80, 70).g, 180);
    // The middle banner spans 20 to 140 and the gaps are 10 wide, so the right neighbour starts at
    // 150 and the left one ends at 10; 155 and 5 fall inside those strips.
    EXPECT_GT(PixelAt(frame, 155, 70).b, 200);
    EXPECT_GT(PixelAt(frame, 5, 70).r, 200);
    EXPECT_LT(PixelAt(frame, 80, 20).g, 60); // the gap above the dots
    // The middle dot is the wide white one.
    EXPECT_EQ(PixelAt(frame, 80, 14).r, 255);
    // The row is 8 + 24 + 8 + 2 * 6 = 52 wide and starts at 54, which puts the wide dot at 68 to
    // 92 with its middle at 80.
    EXPECT_EQ(PixelAt(frame, 80, 14).b, 255);

    Platform::Testing::ExpectFrameMatchesReference(frame, W, H, ReferencePath, "CarouselPicture");
}

} // namespace
} // namespace Orvane::UI::Testing
