#include "platform/media/audio/MpvAudioEngine.h"

#include "platform/media/audio/MpvAudioClipRequest.h"
#include "platform/media/audio/MpvAudioSource.h"

namespace Platform {

MpvAudioEngine::MpvAudioEngine(HttpClient& http, MpvCore::Options sourceOptions)
    : _http(http), _sourceOptions(std::move(sourceOptions))
{
}

std::unique_ptr<IAudioSource> MpvAudioEngine::CreateSource()
{
    return std::make_unique<MpvAudioSource>(_sourceOptions);
}

std::unique_ptr<IAudioClipRequest> MpvAudioEngine::GetAudioClip(std::string url, AudioType)
{
    // lavf detects the format from the bytes whatever type the caller names.
    return std::make_unique<MpvAudioClipRequest>(_http, std::move(url), _maxClipBytes, MpvCore::Options{});
}

} // namespace Platform
