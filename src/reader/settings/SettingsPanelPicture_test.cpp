/*
 * Renders a reading page behind the open settings panel with a software renderer, checks a few
 * pixels by value and then compares the whole frame with a stored picture. The order matters: the
 * screen size is set before the fixture builds its layout, and the loop is advanced after each
 * change so that the frame is captured once the motion is over.
 */
#include "src/reader/settings/SettingsOverlayFixture_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/Screen.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"

#include <gtest/gtest.h>

namespace Orvane::Reader::Testing {
namespace {

constexpr int W = 360;
constexpr int H = 640;

Platform::Color32 PixelAt(const std::vector<std::uint8_t>& frame, int x, int yFromTop)
{
    // Rows are packed from the top with four bytes a pixel and no padding: (5, 630) starts at byte
    // (630 * 360 + 5) * 4 = 907220. Nothing checks the range.
    const std::size_t i = (static_cast<std::size_t>(yFromTop) * W + static_cast<std::size_t>(x)) * 4;
    return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
}

// A novel chapter under the settings panel, its speed section unfolded on the current speed.
TEST(SettingsPanelPicture, ANovelChapterWithTheSettingsPanelOpenAndASectionUnfolded)
{
    Platform::Screen::SetSize(W, H);
    // Declared before the fixture, so it is destroyed after it, and the global size is reset even
    // when an ASSERT leaves the test early.
    struct ScreenReset {
        ~ScreenReset() { Platform::Screen::Reset(); }
    } screenReset;
    SettingsOverlayFixture f({{{"off", "Off"}, {"half", "0.5"}, {"one", "1"}, {"oneAndAHalf", "1.5"}},
                              {{"en", "English"}, {"fr", "Français"}, {"de", "Deutsch"}}});
    Platform::Node& page = *f.layers->Screens().Find("ReadPageScreen");
    for (int i = 0; i < 6; ++i) {
        Platform::Node& paragraph = page.CreateChild("Paragraph" + std::to_string(i));
        PlaceTop(paragraph, 80.0f + 90.0f * static_cast<float>(i), 80);
        // Only the horizontal offsets change; the vertical ones from PlaceTop are kept.
        paragraph.Transform().SetOffsetMin({20, paragraph.Transform().OffsetMin().y});
        paragraph.Transform().SetOffsetMax({-20, paragraph.Transform().OffsetMax().y});
        Label(paragraph, 17, Platform::Color(1, 1, 1, 0.8f))
            .SetText("The lanterns along the harbour went out one by one as the tide came in, and "
                     "nobody on the pier said a word.");
    }
    auto renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(f.loop, *renderer, options);

    f.Click();
    f.loop.Advance(350);
    // Setting the value alone tells nobody, so the update event is raised by hand.
    f.Provider(0).value = "one";
    f.Provider(0).onUpdate.Invoke();
    f.Header(0).SetIsOn(true);
    f.loop.Advance(350);
    f.loop.RunFrames(2);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    // These must stop the test on failure, because PixelAt takes W as the row length and would
    // read the wrong bytes in a frame of another size.
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);

    // Independent of the reference: the page is dimmed by half around the panel, and the
    // unfolded section's rows lie below its header.
    const Platform::Color32 dimmed = PixelAt(frame, 5, 630);
    EXPECT_NEAR(dimmed.r, 14, 2);
    const Platform::Color32 row = PixelAt(frame, 30, 64 + 60 + 8 + 2);
    EXPECT_NEAR(row.r, 51, 2);
    EXPECT_NEAR(row.b, 56, 2);

    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/src/reader/settings/SettingsPanelPicture_reference.png",
        "SettingsPanelPicture");
}

} // namespace
} // namespace Orvane::Reader::Testing
