/*
 * Lists the subtitle languages of the current video, tells which one is in use and changes it.
 * GetValue trusts the player first and falls back on what the manager remembers; SetValue changes
 * the player and then records the pick. Language codes serve as keys, and _disabledKey stands for
 * no subtitles.
 */
#include "src/media/video/SubtitlesLanguageValuesProvider.h"

#include "platform/media/IMediaPlayer.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/core/localization/LocalizationUtility.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/VideoTrackLanguages.h"

namespace Orvane::Media {

void SubtitlesLanguageValuesProvider::BuildValues(std::vector<Reader::ReadPageSettingOption>& values)
{
    if (!_videoManager || !_videoManager->CurrentPlaylistElement())
        return;
    // The label comes from DefaultDisabledKey even when SetDisabledKey has changed the option's
    // key.
    values.push_back({_disabledKey, Localization::LocalizationExtension::Localize(std::string(DefaultDisabledKey))});
    if (const std::map<std::string, std::string>* subtitles = VideoTrackLanguages::Subtitles(_videoManager))
        for (const auto& [code, value] : *subtitles)
            values.push_back({code, Localization::LocalizationUtility::LocalizeVideoPlayerLanguage(code)});
}

std::string SubtitlesLanguageValuesProvider::GetValue() const
{
    if (!_videoManager)
        return _disabledKey;
    if (Platform::IMediaPlayer* player = CurrentPlayer()) {
        const std::optional<std::size_t> active = player->ActiveTextTrack();
        const std::vector<Platform::TextTrack> tracks = player->TextTracks();
        if (active && *active < tracks.size())
            return tracks[*active].language;
    }
    // Reached without a player or a usable active track. The viewer's pick comes first, be it a
    // language or the disabled key; with none, or an empty one, the default language decides, and
    // without that the answer is empty.
    const std::optional<std::string> picked = _videoManager->UserSelectedTextTrackLanguage();
    if (picked == _disabledKey)
        return _disabledKey;
    if (picked && !picked->empty())
        return *picked;
    return _videoManager->DefaultSubtitlesLanguage().value_or("");
}

void SubtitlesLanguageValuesProvider::SetValue(std::string key)
{
    Platform::IMediaPlayer* player = CurrentPlayer();
    if (!player)
        return;
    if (key == _disabledKey) {
        player->SetActiveTextTrack(std::nullopt);
        _videoManager->SetUserSelectedTextTrackLanguage(_disabledKey);
        return;
    }
    const std::map<std::string, std::string>* subtitles = VideoTrackLanguages::Subtitles(_videoManager);
    // Only languages in the video's subtitle map are accepted, even if the player has further
    // tracks.
    if (!subtitles || !subtitles->contains(key))
        return;
    // Unlike the model's own choice, a pick finds a track whose language differs only in case.
    const std::string wanted = VideoTrackLanguages::Lower(key);
    const std::vector<Platform::TextTrack> tracks = player->TextTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (VideoTrackLanguages::Lower(tracks[i].language) == wanted) {
            player->SetActiveTextTrack(i);
            // Stores the key's own spelling: a pick of "pt-BR" that matched a track "pt-br" is
            // kept as "pt-BR".
            _videoManager->SetUserSelectedTextTrackLanguage(key);
            return;
        }
    }
}

} // namespace Orvane::Media
