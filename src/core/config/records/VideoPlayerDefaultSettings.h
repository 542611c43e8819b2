/*
 * Holds the video player's starting choices for speed, quality, video API and languages, along
 * with its buffer sizes and its progress-saving interval. The record only carries values from JSON
 * to the code that sets up the player; it does no range checks and does not compare the buffer
 * sizes with each other.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <cstdint>
#include <string>

namespace Orvane {

// The video player's buffering and progress-saving settings.
struct VideoPlayerDefaultSettings final : public Config::ConfigRecord<VideoPlayerDefaultSettings> {
    // The zeros here and below are just what the record holds when the config gives no value, not
    // tuned settings.
    float trackSpeedDefault = 0.0f;
    std::int32_t videoQualityDefault = 0;
    std::int32_t androidVideoApiDefault = 0;
    // The four buffer values are whole milliseconds, so 2.5 seconds is written as 2500.
    std::int32_t minimumBufferMs = 0;
    std::int32_t maximumBufferMs = 0;
    std::int32_t bufferForPlaybackMs = 0;
    std::int32_t bufferForPlaybackAfterRebufferMs = 0;
    std::string subtitlesDefaultLanguage{};
    std::string audioDefaultLanguage{};
    // Unlike the buffer fields, the name gives no unit, so check how the value is read before
    // changing it.
    float saveProgressInterval = 0.0f;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&VideoPlayerDefaultSettings::trackSpeedDefault, "trackSpeedDefault"),
            Json::Field(&VideoPlayerDefaultSettings::videoQualityDefault, "videoQualityDefault"),
            Json::Field(&VideoPlayerDefaultSettings::androidVideoApiDefault, "androidVideoApiDefault"),
            Json::Field(&VideoPlayerDefaultSettings::minimumBufferMs, "minimumBufferMs"),
            Json::Field(&VideoPlayerDefaultSettings::maximumBufferMs, "maximumBufferMs"),
            Json::Field(&VideoPlayerDefaultSettings::bufferForPlaybackMs, "bufferForPlaybackMs"),
            Json::Field(&VideoPlayerDefaultSettings::bufferForPlaybackAfterRebufferMs,
                        "bufferForPlaybackAfterRebufferMs"),
            Json::Field(&VideoPlayerDefaultSettings::subtitlesDefaultLanguage, "subtitlesDefaultLanguage"),
            Json::Field(&VideoPlayerDefaultSettings::audioDefaultLanguage, "audioDefaultLanguage"),
            Json::Field(&VideoPlayerDefaultSettings::saveProgressInterval, "saveProgressInterval"));
    }
};

} // namespace Orvane
