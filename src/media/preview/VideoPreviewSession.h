#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Cancellation.h"

namespace Platform {
class IPreviewPlayer;
class RawImage;
class RenderTexture;
} // namespace Platform

namespace Orvane {

// One running preview, keyed by the raw image that shows it.
struct VideoPreviewSession {
    std::string url;
    Platform::RawImage* rawImage = nullptr;
    std::shared_ptr<Platform::IPreviewPlayer> videoPlayer;
    std::shared_ptr<Platform::RenderTexture> renderTexture;
    std::function<void()> onVideoPlayStarted;
    // Tells a session from a later one of the same image, which may get the same pooled player.
    std::uint64_t serial = 0;
    // Cancels the running start notification.
    Platform::CancellationTokenSource delayedVideoPlayStartedEventRoutine;
};

} // namespace Orvane
