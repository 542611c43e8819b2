#pragma once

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
    // Cancels the running start notification.
    Platform::CancellationTokenSource delayedVideoPlayStartedEventRoutine;
};

} // namespace Orvane
