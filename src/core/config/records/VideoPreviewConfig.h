/*
 * Configures video previews on cards: a global switch, a fade time, a limit on players and a list
 * of play modes by placement. Callers look up a placement's entry with TryGetPlacementSettings and
 * read its mode; the lookup does not consult the global switch, so that has to be checked
 * separately.
 */
#pragma once

#include "src/core/config/ConfigBase.h"
#include "src/core/config/NamedEnumConverter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

enum class VideoPreviewPlayMode : std::int32_t { Disabled = 0, LastInteractedInContainer = 1, Auto = 2, Manual = 3 };

// How the previews of one placement play.
struct VideoPreviewPlacementSettings {
    std::string placementId{};
    // An entry that names a placement but no mode stays disabled.
    VideoPreviewPlayMode playMode = VideoPreviewPlayMode::Disabled;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&VideoPreviewPlacementSettings::placementId, "placementId"),
                            Json::Field(&VideoPreviewPlacementSettings::playMode, "playMode"));
    }
};

// Muted video previews on cards.
struct VideoPreviewConfig final : public Config::ConfigRecord<VideoPreviewConfig> {
    bool isEnabled = true;
    float fadeDuration = 0.1f;
    std::int32_t videoPlayersLimit = 10;
    std::vector<VideoPreviewPlacementSettings> placementSettings{};

    // The first entry of the placement; null when there is none.
    const VideoPreviewPlacementSettings* TryGetPlacementSettings(const std::string& placementId) const
    {
        // Scans in list order, so if entries 0 and 2 share a placement id, entry 0 is returned.
        // The pointer refers into placementSettings and must not be kept after that list changes.
        for (const VideoPreviewPlacementSettings& settings : placementSettings)
            if (settings.placementId == placementId)
                return &settings;
        // A placement without an entry gives null, which differs from an entry set to Disabled;
        // callers need to handle both.
        return nullptr;
    }

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&VideoPreviewConfig::isEnabled, "isEnabled"),
            Json::Field(&VideoPreviewConfig::fadeDuration, "fadeDuration"),
            Json::Field(&VideoPreviewConfig::videoPlayersLimit, "videoPlayersLimit"),
            Json::Field(&VideoPreviewConfig::placementSettings, "placementSettings"));
    }
};

} // namespace Orvane
