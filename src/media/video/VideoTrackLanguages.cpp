/*
 * Follows the manager to its current element, that element's video and its language breakdown, and
 * returns pointers into the breakdown's maps, which stay owned by the video.
 */
#include "src/media/video/VideoTrackLanguages.h"

#include <algorithm>

#include "src/media/video/VideoScreenManager.h"

namespace Orvane::Media {

namespace {

// Any missing link gives null, so both getters need a single check.
const Protocol::VideoLocaleBreakdownData* Breakdown(const VideoScreenManager* videoManager)
{
    if (!videoManager || !videoManager->CurrentPlaylistElement())
        return nullptr;
    // A listed element may have no video, either not loaded yet or already dropped.
    const std::shared_ptr<Protocol::VideoResource>& video = videoManager->CurrentPlaylistElement()->videoResource;
    return video ? video->localeBreakdown.get() : nullptr;
}

} // namespace

const std::map<std::string, std::string>* VideoTrackLanguages::Audio(const VideoScreenManager* videoManager)
{
    const Protocol::VideoLocaleBreakdownData* breakdown = Breakdown(videoManager);
    return breakdown ? &breakdown->audio : nullptr;
}

const std::map<std::string, std::string>* VideoTrackLanguages::Subtitles(const VideoScreenManager* videoManager)
{
    const Protocol::VideoLocaleBreakdownData* breakdown = Breakdown(videoManager);
    return breakdown ? &breakdown->subtitles : nullptr;
}

std::string VideoTrackLanguages::Lower(std::string_view text)
{
    std::string lowered(text);
    // Bytes outside A to Z pass through, so "DE" becomes "de" and UTF-8 names stay intact.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lowered;
}

} // namespace Orvane::Media
