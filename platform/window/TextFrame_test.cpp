#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/render/ImageDecoder.h"
#include "platform/render/ImageEncoder.h"
#include "platform/render/SdlRenderer.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Screen.h"
#include "platform/ui/TextSample_testsupport.h"
#include "platform/window/FramePresenter.h"

namespace Platform {
namespace {

constexpr int W = 360;
constexpr int H = 240;

const std::string ReferencePath = std::string(QUILLORA_SOURCE_DIR) + "/platform/window/TextFrame_reference.png";

std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Frame rows from the top; with QUILLORA_UPDATE_REFERENCES set the reference is written instead.
int BytesDifferingFromReference(const std::vector<std::uint8_t>& frame)
{
    if (std::getenv("QUILLORA_UPDATE_REFERENCES") != nullptr) {
        EXPECT_TRUE(ImageEncoder::WritePng(ReferencePath, W, H, frame));
        return 0;
    }
    const DecodedImage reference = ImageDecoder::Decode(ReadFile(ReferencePath));
    EXPECT_TRUE(reference.Ok()) << reference.error;
    if (!reference.Ok() || reference.width != W || reference.height != H) {
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < H; ++y) {
        const std::size_t frameRow = static_cast<std::size_t>(y) * W * 4;
        const std::size_t refRow = static_cast<std::size_t>(H - 1 - y) * W * 4;
        for (int i = 0; i < W * 4; ++i) {
            differing += frame[frameRow + i] != reference.rgba[refRow + i];
        }
    }
    if (differing != 0) {
        ImageEncoder::WritePng("text-actual.png", W, H, frame);
    }
    return differing;
}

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
    EXPECT_EQ(BytesDifferingFromReference(frame), 0);

    // What the picture holds, independent of the reference file: a yellow emoji on the first
    // line, and red link glyphs on the last.
    const TextLayout& layout = text.Layout();
    ASSERT_EQ(layout.sprites.size(), 1u);
    const auto count = [&](float x0, float x1, float top, float bottom, auto wanted) {
        const Rect rect = text.Transform().GetRect();
        const Vector3 origin = text.Transform().TransformPoint(Vector3(rect.XMin(), rect.YMax()));
        int n = 0;
        for (int y = static_cast<int>(origin.y + bottom); y < static_cast<int>(origin.y + top); ++y) {
            for (int x = static_cast<int>(origin.x + x0); x < static_cast<int>(origin.x + x1); ++x) {
                const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
                n += wanted(frame[i], frame[i + 1], frame[i + 2]);
            }
        }
        return n;
    };
    const Rect emoji = layout.sprites[0].rect;
    EXPECT_GT(count(emoji.XMin(), emoji.XMax(), emoji.YMax(), emoji.YMin(),
                    [](int r, int g, int b) { return r > 200 && g > 150 && b < 100; }),
              30);
    const TextLine& last = layout.lines.back();
    EXPECT_GT(count(last.x + last.width * 0.6f, last.x + last.width, last.top, last.top - last.height,
                    [](int r, int g, int b) { return r > 150 && g < 120 && b < 120; }),
              30);
    Screen::Reset();
}

} // namespace
} // namespace Platform
