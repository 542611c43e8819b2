/*
 * Draws the shared text sample headless and checks it in two ways. The whole frame is compared
 * with a stored PNG, then the text's own layout says where the emoji and the link should be, and
 * pixels of the right colour are counted there. The second check still means something after the
 * reference has been regenerated.
 */
#include <gtest/gtest.h>

#include "platform/render/SdlRenderer.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Screen.h"
#include "platform/ui/TextSample_testsupport.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"

namespace Platform {
namespace {

constexpr int W = 360;
constexpr int H = 240;

const std::string ReferencePath = std::string(QUILLORA_SOURCE_DIR) + "/platform/window/TextFrame_reference.png";

TEST(TextFrame, ALabelInThreeLanguagesWithAnEmojiAndALinkMatchesTheReferencePicture)
{
    Screen::SetSize(W, H);
    Loop loop;
    Scene scene(loop);
    Text& text = Testing::BuildTextSample(scene);
    auto renderer = SdlRenderer::Software(W, H);
    FramePresenter::Options options;
    options.followScreen = true;
    FramePresenter presenter(loop, *renderer, options);
    loop.RunFrames(1);
    int w = 0, h = 0;
    const auto frame = presenter.Capture(w, h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    Testing::ExpectFrameMatchesReference(frame, W, H, ReferencePath, "text");

    // What the picture holds, independent of the reference file: a yellow emoji on the first
    // line, and red link glyphs on the last.
    const TextLayout& layout = text.Layout();
    ASSERT_EQ(layout.sprites.size(), 1u);
    // Edges are offsets from the top-left corner of the text's rectangle with y upwards, so places
    // below that corner are negative.
    const auto count = [&](float x0, float x1, float top, float bottom, auto wanted) {
        const Rect rect = text.Transform().GetRect();
        const Vector3 origin = text.Transform().TransformPoint(Vector3(rect.XMin(), rect.YMax()));
        int n = 0;
        for (int y = static_cast<int>(origin.y + bottom); y < static_cast<int>(origin.y + top); ++y) {
            for (int x = static_cast<int>(origin.x + x0); x < static_cast<int>(origin.x + x1); ++x) {
                // Scene y grows upwards while frame rows start at the top: y 0 is row 239.
                const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
                n += wanted(frame[i], frame[i + 1], frame[i + 2]);
            }
        }
        return n;
    };
    const Rect emoji = layout.sprites[0].rect;
    // A count above 30 proves the colour is there without depending on exact glyph shapes.
    EXPECT_GT(count(emoji.XMin(), emoji.XMax(), emoji.YMax(), emoji.YMin(),
                    [](int r, int g, int b) { return r > 200 && g > 150 && b < 100; }),
              30);
    const TextLine& last = layout.lines.back();
    // Looks at the last 40 percent of the line: for x 0 and width 100, columns 60 to 99.
    EXPECT_GT(count(last.x + last.width * 0.6f, last.x + last.width, last.top, last.top - last.height,
                    [](int r, int g, int b) { return r > 150 && g < 120 && b < 120; }),
              30);
    Screen::Reset();
}

} // namespace
} // namespace Platform
