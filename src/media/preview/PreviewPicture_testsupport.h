#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/MpvPreviewPlayer.h"
#include "platform/media/PreviewFirstFrame_testsupport.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/ImageEncoder.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SdlRenderer.h"
#include "platform/runtime/Loop.h"
#include "platform/window/FramePresenter.h"
#include "src/media/preview/VideoPreviewSession.h"

namespace Orvane::PreviewTesting {

// Holds the session's real player on its first frame and waits until that frame is shown.
inline bool HoldOnFirstFrame(Platform::Loop& loop, const VideoPreviewSession& session, double bound)
{
    auto& player = static_cast<Platform::MpvPreviewPlayer&>(*session.videoPlayer);
    const std::vector<std::uint8_t> first = Platform::Testing::FirstFrameOf(loop, player.Url(), bound);
    if (first.empty() || !session.renderTexture ||
        !Platform::Testing::HoldOnFirstFrame(loop, player, *session.renderTexture, first, bound))
        return false;
    loop.RunFrames(2);
    return true;
}

// The mean difference per colour channel between the session's picture and ffmpeg's frame 0
// of the fixture clip; negative when the sizes differ or the frame cannot be read. ffmpeg's and
// mpv's colour conversions differ by several steps (their range handling); a missing picture or
// one upside down differs by far more.
inline double DifferenceFromFrame0(const VideoPreviewSession& session)
{
    std::ifstream in(std::string(QUILLORA_VIDEO_FIXTURE_DIR) + "/preview/frame0.png", std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    const Platform::DecodedImage frame0 = Platform::ImageDecoder::Decode(file);
    const std::shared_ptr<Platform::RenderTexture>& texture = session.renderTexture;
    if (!frame0.Ok() || !texture || texture->Width() != frame0.width || texture->Height() != frame0.height)
        return -1;
    const auto pixels = texture->Pixels();
    long difference = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            difference += std::abs(static_cast<int>(pixels[i + c]) - static_cast<int>(frame0.rgba[i + c]));
    return static_cast<double>(difference) / (static_cast<double>(pixels.size()) * 3.0 / 4.0);
}

// Draws the scene headless at width × height and keeps the picture as `name`.png when
// QUILLORA_SAVE_PICTURES names a folder; the picture's width.
inline int DrawPicture(Platform::Loop& loop, int width, int height, const std::string& name)
{
    auto renderer = Platform::SdlRenderer::Software(width, height);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(loop, *renderer, options);
    loop.RunFrames(2);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> picture = presenter.Capture(w, h);
    if (const char* folder = std::getenv("QUILLORA_SAVE_PICTURES"))
        Platform::ImageEncoder::WritePng(std::string(folder) + "/" + name + ".png", w, h, picture);
    return w;
}

} // namespace Orvane::PreviewTesting
