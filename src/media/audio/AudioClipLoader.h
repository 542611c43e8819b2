#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/media/audio/AudioClip.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"

namespace Platform {
class IAudioEngine;
}

namespace Orvane {
class ScreenManager;
namespace Network {
class NetworkErrorsScreenManager;
}
} // namespace Orvane

namespace Orvane::Media {

// Downloads an audio file whole into a clip; a failed connection can be retried through the
// failed-request popup.
class AudioClipLoader {
public:
    static constexpr std::string_view LogChannel = "AudioClipLoader";
    static constexpr std::string_view RefererHeaderKey = "Referer";

    using ProgressCallback = std::function<void(float)>;

    // The referrer is the public site root with its trailing slash, as the image loader sends it.
    AudioClipLoader(ScreenManager& screenManager, Network::NetworkErrorsScreenManager& networkErrorsScreenManager,
                    Platform::IAudioEngine& engine, std::string refererHeaderValue);
    ~AudioClipLoader();
    AudioClipLoader(const AudioClipLoader&) = delete;
    AudioClipLoader& operator=(const AudioClipLoader&) = delete;

    // Progress, when asked for, is reported once a frame and ends with 1. A failed connection
    // throws NetworkException, an error status or undecodable data a plain error; cancelling
    // throws OperationCanceledException.
    Platform::Task<std::shared_ptr<Platform::AudioClip>> LoadAsync(std::string url, Platform::CancellationToken token,
                                                                   Platform::AudioType audioType,
                                                                   ProgressCallback progress = nullptr);
    // As LoadAsync, but a failed connection opens the failed-request popup and the download starts
    // again on its retry, for as long as the user retries; null when cancelled.
    Platform::Task<std::shared_ptr<Platform::AudioClip>> LoadWithErrorScreenAsync(std::string url,
                                                                                  Platform::CancellationToken token,
                                                                                  Platform::AudioType audioType,
                                                                                  ProgressCallback progress = nullptr);

    const std::string& RefererHeaderValue() const { return _refererHeaderValue; }

private:
    Platform::Task<> WaitForRetryAsync();

    [[maybe_unused]] ScreenManager& _screenManager;
    Network::NetworkErrorsScreenManager& _networkErrorsScreenManager;
    Platform::IAudioEngine& _engine;
    std::string _refererHeaderValue;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Media
