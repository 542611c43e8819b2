#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// What the app needs of an HLS master playlist: mpv keeps the variants' sizes but loses the
// audio renditions' names, and the demuxer drops the subtitles.
struct HlsMaster {
    struct Variant {
        int width = 0;
        int height = 0;
        long bandwidth = 0;
        std::string uri;
    };
    struct Rendition {
        std::string name;
        std::string language;
        std::string uri; // absolute
    };
    std::vector<Variant> variants;
    std::vector<Rendition> audio;
    std::vector<Rendition> subtitles;

    // Null when the text is not a master playlist.
    static std::optional<HlsMaster> Parse(std::string_view text, std::string_view baseUrl);
    // The segment addresses of a media playlist, absolute.
    static std::vector<std::string> MediaSegments(std::string_view text, std::string_view baseUrl);
    static std::string Resolve(std::string_view baseUrl, std::string_view uri);
};

} // namespace Platform
