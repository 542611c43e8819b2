/*
 * Describes a video with its languages, release, position and stream addresses. VideoResource
 * holds the two helper records through shared pointers that start null, so a caller checks the
 * pointer before reading tracks or addresses.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "src/backend/records/RecordList.h"
#include "src/core/json/JsonField.h"
#include "src/core/util/DateTime.h"

namespace Orvane::Protocol {

// The audio tracks and subtitles of a video, by language code.
struct VideoLocaleBreakdownData {
    // Keys are unique and sorted. Looking one up with operator[] would insert an empty text for a
    // missing language, so use find.
    std::map<std::string, std::string> audio;
    std::map<std::string, std::string> subtitles;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&VideoLocaleBreakdownData::audio, "audio"),
                            Json::Field(&VideoLocaleBreakdownData::subtitles, "subtitles"));
    }
};

// Stream addresses of a video.
struct VideoPlaybackDto {
    // Both addresses start empty, so test the chosen one before opening it.
    std::string dash;
    std::string hls;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&VideoPlaybackDto::dash, "dash"), Json::Field(&VideoPlaybackDto::hls, "hls"));
    }
};

// A show episode's video.
struct VideoResource {
    // Declared here and listed in JsonFields, as this record does not derive from IdResource.
    int id = 0;
    ValueList<std::string> availableLocales;
    std::shared_ptr<VideoLocaleBreakdownData> localeBreakdown;
    int version = 0;
    std::optional<DateTime> releasedAt;
    std::optional<int> currentPosition;
    std::shared_ptr<VideoPlaybackDto> playback;
    int maxPosition = 0;

    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&VideoResource::id, "id"), Json::Field(&VideoResource::availableLocales, "available_locales"),
            Json::Field(&VideoResource::localeBreakdown, "locale_breakdown"),
            Json::Field(&VideoResource::version, "version"), Json::Field(&VideoResource::releasedAt, "released_at"),
            Json::Field(&VideoResource::currentPosition, "current_position"),
            Json::Field(&VideoResource::playback, "playback"),
            Json::Field(&VideoResource::maxPosition, "max_position"));
    }
};

} // namespace Orvane::Protocol
