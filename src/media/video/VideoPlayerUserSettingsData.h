#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "src/core/json/JsonField.h"

namespace Orvane::Media {

// The viewer's track choices, one record per account.
struct VideoPlayerUserSettingsData {
    // Follows the app language until the viewer picks one.
    std::optional<std::string> audioTrackLanguage;
    std::optional<std::string> textTrackLanguage;
    // Variant width in pixels; -1 is the automatic choice.
    std::int32_t videoWidth = 0;
    // "toggle_off" for no subtitles; empty while not picked.
    std::optional<std::string> userSelectedTextTrackLanguage;
    std::optional<std::string> userSelectedAudioLanguageSelected;

    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&VideoPlayerUserSettingsData::audioTrackLanguage, "audioTrackLanguage"),
            Json::Field(&VideoPlayerUserSettingsData::textTrackLanguage, "textTrackLanguage"),
            Json::Field(&VideoPlayerUserSettingsData::videoWidth, "videoWidth"),
            Json::Field(&VideoPlayerUserSettingsData::userSelectedTextTrackLanguage, "userSelectedTextTrackLanguage"),
            Json::Field(&VideoPlayerUserSettingsData::userSelectedAudioLanguageSelected,
                        "userSelectedAudioLanguageSelected"));
    }
};

} // namespace Orvane::Media
