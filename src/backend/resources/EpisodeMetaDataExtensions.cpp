/*
 * Picks one entry from an episode's audio lengths by trying two locales in a fixed order. The
 * return value and the optional agree: true comes with a copied entry, false with an empty one.
 */
#include "src/backend/resources/EpisodeMetaDataExtensions.h"

#include "src/core/logging/Vessik.h"

#include <algorithm>
#include <vector>
#include <string>

namespace Orvane::Protocol {

bool EpisodeMetaDataExtensions::TryGetAudioDurationByLocale(const EpisodeMetaData* metadata, std::string_view locale,
                                                            std::optional<AudioDurationDto>& duration)
{
    duration.reset();
    if (!metadata || !metadata->audioDurations)
        return false;
    const std::vector<AudioDurationDto>& durations = *metadata->audioDurations;
    // The match is exact. With locale "de" and entries "fr" and "en", the first pass finds nothing
    // and the second returns "en".
    for (const std::string_view wanted : {locale, DefaultLocale}) {
        const auto found = std::find_if(durations.begin(), durations.end(),
                                        [wanted](const AudioDurationDto& entry) { return entry.locale == wanted; });
        if (found != durations.end()) {
            duration = *found;
            return true;
        }
    }
    Vessik::LogError("Unable to get any audio duration by selected locale: [" + std::string(locale) +
                         "] and default: [" + std::string(DefaultLocale) + "]!",
                     LogChannel);
    return false;
}

} // namespace Orvane::Protocol
