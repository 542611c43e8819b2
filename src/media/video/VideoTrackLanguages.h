#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Orvane::Protocol {
struct VideoResource;
}

namespace Orvane::Media {

class VideoScreenManager;

// The language maps of the playback model's current video.
class VideoTrackLanguages final {
public:
    VideoTrackLanguages() = delete;

    // Null without a current element, video or language breakdown.
    static const std::map<std::string, std::string>* Audio(const VideoScreenManager* videoManager);
    static const std::map<std::string, std::string>* Subtitles(const VideoScreenManager* videoManager);
    // ASCII lowering: codes and track names compare regardless of the user's locale.
    static std::string Lower(std::string_view text);
};

} // namespace Orvane::Media
