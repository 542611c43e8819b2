/*
 * Lists the audio languages of the current video, tells which one plays and switches to another.
 * Options are keyed by language code while the player knows its tracks by name, so GetValue and
 * SetValue translate through the code-to-name map of VideoTrackLanguages.
 */
#include "src/media/video/AudioTracksLanguageValuesProvider.h"

#include "platform/media/IMediaPlayer.h"
#include "src/core/localization/LocalizationUtility.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/VideoTrackLanguages.h"

namespace Orvane::Media {

void AudioTracksLanguageValuesProvider::BuildValues(std::vector<Reader::ReadPageSettingOption>& values)
{
    const std::map<std::string, std::string>* audio = VideoTrackLanguages::Audio(_videoManager);
    if (!audio)
        return;
    // The map is ordered by key, so the options come sorted by code, "en" before "ru".
    for (const auto& [code, trackName] : *audio)
        values.push_back({code, Localization::LocalizationUtility::LocalizeVideoPlayerLanguage(code)});
}

std::string AudioTracksLanguageValuesProvider::GetValue() const
{
    Platform::IMediaPlayer* player = CurrentPlayer();
    const std::optional<std::size_t> active = player ? player->ActiveAudioTrack() : std::nullopt;
    const std::map<std::string, std::string>* audio = VideoTrackLanguages::Audio(_videoManager);
    if (!active || _settingValues.empty() || !audio)
        return {};
    const std::vector<Platform::AudioTrack> tracks = player->AudioTracks();
    // The index and the track list come from separate calls, so the index is checked before use.
    if (*active >= tracks.size())
        return {};
    // With "en" mapped to "English" and an active track named "English", the result is "en". If
    // two codes share a name, the first in code order wins.
    for (const auto& [code, trackName] : *audio)
        if (trackName == tracks[*active].name)
            return code;
    return {};
}

void AudioTracksLanguageValuesProvider::SetValue(std::string key)
{
    Platform::IMediaPlayer* player = CurrentPlayer();
    if (!player)
        return;
    // The viewer has picked: the audio no longer follows the app language.
    _videoManager->SetUserSelectedAudioLanguageSelected(key);
    const std::map<std::string, std::string>* audio = VideoTrackLanguages::Audio(_videoManager);
    // The placeholder iterator is never compared: the test below stops at the missing map first.
    const auto entry = audio ? audio->find(key) : std::map<std::string, std::string>::const_iterator{};
    if (!audio || entry == audio->end())
        return;
    const std::string wanted = VideoTrackLanguages::Lower(entry->second);
    const std::vector<Platform::AudioTrack> tracks = player->AudioTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (VideoTrackLanguages::Lower(tracks[i].name) == wanted) {
            player->SetActiveAudioTrack(i);
            // The default moves only once a matching track has been activated.
            _videoManager->SetDefaultAudioLanguage(key);
            return;
        }
    }
}

} // namespace Orvane::Media
