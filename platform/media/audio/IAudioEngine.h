#pragma once

#include <memory>
#include <string>

#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/IAudioClipRequest.h"
#include "platform/media/audio/IAudioSource.h"

namespace Platform {

// Makes audio sources and clip requests; the app's plays through libmpv, tests use the fake.
class IAudioEngine {
public:
    virtual ~IAudioEngine() = default;
    virtual std::unique_ptr<IAudioSource> CreateSource() = 0;
    virtual std::unique_ptr<IAudioClipRequest> GetAudioClip(std::string url, AudioType type) = 0;
};

} // namespace Platform
