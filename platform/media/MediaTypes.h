#pragma once

#include <optional>
#include <string>

namespace Platform {

// Options a player takes before it opens anything; the buffer sizes are milliseconds.
struct MediaPlayerOptions {
    int decoder = 0;
    int minimumBufferMs = 0;
    int maximumBufferMs = 0;
    int bufferForPlaybackMs = 0;
    int bufferForPlaybackAfterRebufferMs = 0;
    friend bool operator==(const MediaPlayerOptions&, const MediaPlayerOptions&) = default;
};

enum class MediaEventType {
    Started,
    FirstFrameReady,
    Paused,
    Unpaused,
    FinishedPlaying,
    Closing,
    Error,
    Stalled,
    Unstalled,
    StartedSeeking,
    FinishedSeeking,
    SubtitleChange
};

enum class MediaErrorCode { None, LoadFailed, DecodeFailed };

struct MediaEvent {
    MediaEventType type = MediaEventType::Started;
    MediaErrorCode error = MediaErrorCode::None;
    friend bool operator==(const MediaEvent&, const MediaEvent&) = default;
};

// Seconds on the media's timeline.
struct TimeRange {
    double start = 0.0;
    double end = 0.0;
    friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

struct QualityVariant {
    int width = 0;
    // The player picks the variant itself; width is what it plays now, 0 when unknown.
    bool isAutomatic = false;
    friend bool operator==(const QualityVariant&, const QualityVariant&) = default;
};

struct AudioTrack {
    std::string name;
    std::string language;
    friend bool operator==(const AudioTrack&, const AudioTrack&) = default;
};

struct TextTrack {
    std::string language;
    friend bool operator==(const TextTrack&, const TextTrack&) = default;
};

const char* MediaEventTypeName(MediaEventType type);

} // namespace Platform
