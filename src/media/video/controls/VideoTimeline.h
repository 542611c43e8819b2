#pragma once

#include <string>
#include <vector>

namespace Platform {
class IMediaInfo;
}

namespace Orvane::Media {

// Where the slider's 0..1 lies on the media's timeline, in seconds.
struct VideoTimelineRange {
    double start = 0.0;
    double duration = 0.0;
};

// Beyond this a duration is taken for a live stream and the seekable span is used instead.
inline constexpr double LongestKnownDurationSeconds = 2e10;
// A range ending past this fraction counts as buffered to the end.
inline constexpr float BufferedToEndFraction = 0.9f;

// (0, 0) without media information; a NaN, negative or huge duration falls back to the
// seekable span.
VideoTimelineRange ComputeTimelineRange(const Platform::IMediaInfo* info);

// The playback fraction in [0, 1]; none when the duration is not positive.
bool PlaybackFraction(double currentTime, VideoTimelineRange range, float& fraction);

// Fills `fractions` with one start/end pair per buffered range (the caller's vector keeps its
// capacity); false (and cleared) when there is nothing to draw.
bool BufferedFractions(const Platform::IMediaInfo& info, VideoTimelineRange range, std::vector<float>& fractions);

// "04:07", from an hour on "1:04:07"; fractions of a second are dropped, negatives read as 0.
std::string VideoTimeText(double seconds);

} // namespace Orvane::Media
