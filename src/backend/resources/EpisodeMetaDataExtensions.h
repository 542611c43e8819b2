#pragma once

#include "src/backend/records/EpisodeResource.h"

#include <optional>
#include <string_view>

namespace Orvane::Protocol {

class EpisodeMetaDataExtensions final {
public:
    static constexpr std::string_view LogChannel = "EpisodeMetaDataExtensions";
    static constexpr std::string_view DefaultLocale = "en";

    EpisodeMetaDataExtensions() = delete;

    // The audio length in the locale, else in English. False, with no entry, when there is
    // neither (logged) or no length list at all (not logged: the episode has no audio).
    static bool TryGetAudioDurationByLocale(const EpisodeMetaData* metadata, std::string_view locale,
                                            std::optional<AudioDurationDto>& duration);
};

} // namespace Orvane::Protocol
