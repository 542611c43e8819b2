#pragma once

#include <memory>

namespace Platform {
class HttpClient;
class IMediaPlayer;
} // namespace Platform

namespace Orvane::Media {

// Makes the players of the show screen's panels.
class IVideoPlayerFactory {
public:
    virtual ~IVideoPlayerFactory() = default;
    virtual std::unique_ptr<Platform::IMediaPlayer> Create() = 0;
};

// The libmpv player; the transport reads each stream's master playlist.
class MpvVideoPlayerFactory final : public IVideoPlayerFactory {
public:
    explicit MpvVideoPlayerFactory(Platform::HttpClient& httpClient) : _httpClient(httpClient) { }
    std::unique_ptr<Platform::IMediaPlayer> Create() override;

private:
    Platform::HttpClient& _httpClient;
};

} // namespace Orvane::Media
