#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/media/MpvPreviewPlayer.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Loop.h"

namespace Platform::Testing {

inline bool IsBlank(std::span<const std::uint8_t> rgba)
{
    for (std::size_t i = 4; i + 4 <= rgba.size(); i += 4)
        if (!std::equal(rgba.begin() + i, rgba.begin() + i + 4, rgba.begin()))
            return false;
    return true;
}

// The clip's first frame as this machine's player draws it: a player of its own, loaded paused,
// draws no other frame. Empty when none came within the bound.
inline std::vector<std::uint8_t> FirstFrameOf(Loop& loop, const std::string& url, double boundMs)
{
    MpvPreviewPlayer first;
    first.SetPlayOnAwake(false);
    first.SetUrl(url);
    first.Prepare();
    std::shared_ptr<RenderTexture> texture;
    const bool drawn = loop.RunUntil(
        [&] {
            if (!texture && first.IsPrepared()) {
                texture = std::make_shared<RenderTexture>(first.Width(), first.Height());
                first.SetTargetTexture(texture);
            }
            // Sized before its frame came, the player may draw a blank picture first.
            return texture && first.FramesShown() > 0 && !IsBlank(texture->Pixels());
        },
        boundMs);
    if (!drawn)
        return {};
    const auto pixels = texture->Pixels();
    return {pixels.begin(), pixels.end()};
}

inline bool Shows(const RenderTexture& picture, const std::vector<std::uint8_t>& frame)
{
    return std::ranges::equal(picture.Pixels(), frame);
}

// Pauses the player and sends it back to its first frame, then waits until the picture is that
// frame byte for byte: frames drawn before the pause and the seek took effect still come in after
// them, and the player's frame number is the asked one at once, so only the pixels tell.
inline bool HoldOnFirstFrame(Loop& loop, MpvPreviewPlayer& player, const RenderTexture& picture,
                             const std::vector<std::uint8_t>& firstFrame, double boundMs)
{
    player.Pause();
    player.SetFrame(0);
    return loop.RunUntil([&] { return Shows(picture, firstFrame); }, boundMs);
}

} // namespace Platform::Testing
