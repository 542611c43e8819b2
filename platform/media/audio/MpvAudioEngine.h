#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/MpvCore.h"
#include "platform/media/audio/IAudioEngine.h"

namespace Platform {

class HttpClient;

// The app's audio: files downloaded over the HTTP client, probed and played by libmpv, one core
// per source.
class MpvAudioEngine final : public IAudioEngine {
public:
    // A clip is held whole in memory: a larger file is refused.
    static constexpr std::uint64_t DefaultMaxClipBytes = std::uint64_t{256} << 20;

    // The options go to every source's core (tests: "ao" "pcm" with "ao-pcm-file").
    explicit MpvAudioEngine(HttpClient& http, MpvCore::Options sourceOptions = {});

    std::unique_ptr<IAudioSource> CreateSource() override;
    std::unique_ptr<IAudioClipRequest> GetAudioClip(std::string url, AudioType type) override;

    void SetMaxClipBytes(std::uint64_t bytes) { _maxClipBytes = bytes; }
    std::uint64_t MaxClipBytes() const { return _maxClipBytes; }

private:
    HttpClient& _http;
    MpvCore::Options _sourceOptions;
    std::uint64_t _maxClipBytes = DefaultMaxClipBytes;
};

} // namespace Platform
