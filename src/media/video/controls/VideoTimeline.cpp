/*
 * Turns player times into the numbers and text a time slider needs. ComputeTimelineRange decides
 * which stretch of media the slider covers, and the two fraction functions map positions and
 * buffered ranges onto it. Odd input such as NaN, infinity or an empty range gives a zero range,
 * false or a zero time.
 */
#include "src/media/video/controls/VideoTimeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "platform/media/IMediaPlayer.h"

namespace Orvane::Media {

VideoTimelineRange ComputeTimelineRange(const Platform::IMediaInfo* info)
{
    if (!info)
        return {};
    const double duration = info->Duration();
    // NaN fails both comparisons and infinity the second, so either goes on to the seekable
    // ranges.
    if (duration >= 0.0 && duration < LongestKnownDurationSeconds)
        return {0.0, duration};
    const std::span<const Platform::TimeRange> seekable = info->SeekableRanges();
    if (seekable.empty())
        return {};
    // Gaps are covered too: ranges 5..10 and 20..30 give start 5 and duration 25.
    double start = seekable.front().start;
    double end = seekable.front().end;
    for (const Platform::TimeRange& span : seekable) {
        start = std::min(start, span.start);
        end = std::max(end, span.end);
    }
    if (!std::isfinite(start) || !std::isfinite(end) || end < start)
        return {};
    return {start, end - start};
}

bool PlaybackFraction(double currentTime, VideoTimelineRange range, float& fraction)
{
    // Written as a negated test so that a NaN duration is refused as well. On false, fraction
    // keeps its old value.
    if (!(range.duration > 0.0) || !std::isfinite(currentTime))
        return false;
    fraction = static_cast<float>(std::clamp((currentTime - range.start) / range.duration, 0.0, 1.0));
    return true;
}

bool BufferedFractions(const Platform::IMediaInfo& info, VideoTimelineRange range, std::vector<float>& fractions)
{
    fractions.clear();
    if (!(range.duration > 0.0))
        return false;
    for (const Platform::TimeRange& buffered : info.BufferedRanges()) {
        if (!std::isfinite(buffered.start) || !std::isfinite(buffered.end))
            continue;
        float start = static_cast<float>((buffered.start - range.start) / range.duration);
        float end = static_cast<float>((buffered.end - range.start) / range.duration);
        start = std::clamp(start, 0.0f, 1.0f);
        end = std::clamp(end, 0.0f, 1.0f);
        // With a duration of 100, a range ending at 91 is drawn to the end, while one ending at
        // exactly 90 stays at 0.9.
        if (end > BufferedToEndFraction)
            end = 1.0f;
        fractions.push_back(start);
        fractions.push_back(end);
    }
    return !fractions.empty();
}

std::string VideoTimeText(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    // The cap keeps the conversion within long long and the text within its buffer. For 3847 the
    // parts are 1, 64 % 60 = 4 and 7, giving "1:04:07".
    const long long whole = static_cast<long long>(std::floor(std::min(seconds, 1e15)));
    const long long hours = whole / 3600;
    const int minutes = static_cast<int>((whole / 60) % 60);
    const int secs = static_cast<int>(whole % 60);
    char text[48];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld:%02d:%02d", hours, minutes, secs);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
    return text;
}

} // namespace Orvane::Media
