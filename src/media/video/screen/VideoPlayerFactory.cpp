/*
 * Makes a new libmpv player per call, lending it the factory's HTTP client.
 */
#include "src/media/video/screen/VideoPlayerFactory.h"

#include "platform/media/MpvMediaPlayer.h"

namespace Orvane::Media {

std::unique_ptr<Platform::IMediaPlayer> MpvVideoPlayerFactory::Create()
{
    return std::make_unique<Platform::MpvMediaPlayer>(&_httpClient);
}

} // namespace Orvane::Media
