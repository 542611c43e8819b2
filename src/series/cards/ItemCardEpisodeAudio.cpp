/*
 * Fills the audio card's number, placeholders and length. SetDataOrNull updates the first two and
 * then calls the base, which stores the episode and, through its Refresh, comes back to
 * SetupDescription here. That override reads the stored episode, so it depends on the base storing
 * it first.
 */
#include "src/series/cards/ItemCardEpisodeAudio.h"

#include <cctype>
#include <string>

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "src/backend/resources/AudioDurationDtoExtensions.h"
#include "src/backend/resources/EpisodeMetaDataExtensions.h"
#include "src/core/localization/ILocalizationManager.h"

namespace Orvane::Series {

void ItemCardEpisodeAudio::Awake()
{
    if (_loadablePlaceholders)
        _loadablePlaceholders->SetActive(true);
    ItemCardEpisodeBase::Awake();
}

void ItemCardEpisodeAudio::SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource> episode)
{
    if (episode) {
        if (_numberText)
            _numberText->SetText(std::to_string(episode->number));
        if (_loadablePlaceholders)
            _loadablePlaceholders->SetActive(false);
    } else {
        if (_numberText)
            _numberText->SetText("");
        if (_loadablePlaceholders)
            _loadablePlaceholders->SetActive(true);
        // A card reused without an episode must not keep the previous one's selection.
        SetSelected(false);
    }
    ItemCardEpisodeBase::SetDataOrNull(std::move(episode));
}

void ItemCardEpisodeAudio::SetupDescription()
{
    if (!_parts.descriptionText)
        return;
    const auto& episode = EpisodeResource();
    std::optional<AudioDurationDto> duration;
    if (episode && episode->metadata && _localizationManager) {
        std::string language = _localizationManager->CurrentLanguageCode();
        // The lookup gets the code in lower case, so "EN" is passed as "en". The cast to unsigned
        // char is needed because tolower is undefined for negative char values.
        for (char& c : language)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Protocol::EpisodeMetaDataExtensions::TryGetAudioDurationByLocale(episode->metadata.get(), language, duration);
    }
    // Without an episode, its metadata or the localization, the duration stays empty and the old
    // text is cleared.
    _parts.descriptionText->SetText(duration ? Protocol::AudioDurationDtoExtensions::GetFormattedDuration(*duration)
                                             : std::string());
}

} // namespace Orvane::Series
