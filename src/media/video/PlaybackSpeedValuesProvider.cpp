/*
 * Offers the configured speeds and applies the picked one to the current player. Key and label are
 * the same FloatText output, and GetValue formats the live rate the same way, so a rate of 1.5
 * gives "1.5" and matches its option.
 */
#include "src/media/video/PlaybackSpeedValuesProvider.h"

#include "platform/media/IMediaPlayer.h"
#include "src/media/video/FloatText.h"
#include "src/media/video/VideoScreenManager.h"

namespace Orvane::Media {

void PlaybackSpeedValuesProvider::BuildValues(std::vector<Reader::ReadPageSettingOption>& values)
{
    if (!CurrentPlayer())
        return;
    for (const float speed : _playbackSpeedSettings) {
        std::string text = FloatText::Format(speed);
        values.push_back({text, text});
    }
}

std::string PlaybackSpeedValuesProvider::GetValue() const
{
    Platform::IMediaPlayer* player = CurrentPlayer();
    Platform::IMediaControl* control = player ? player->Control() : nullptr;
    if (!player)
        return FloatText::Format(1.0f);
    // A player whose media has not loaded yet plays at the normal rate.
    return FloatText::Format(control ? static_cast<float>(control->PlaybackRate()) : 1.0f);
}

void PlaybackSpeedValuesProvider::SetValue(std::string key)
{
    Platform::IMediaPlayer* player = CurrentPlayer();
    if (!player)
        return;
    const std::optional<float> speed = FloatText::Parse(key);
    if (!speed)
        return;
    // Without a media control there is nothing to set yet, but the pick is still stored in the
    // manager below.
    if (Platform::IMediaControl* control = player->Control()) {
        control->SetPlaybackRate(*speed);
        control->Pause();
    }
    _videoManager->SetPlaybackSpeedUserSetting(*speed);
}

} // namespace Orvane::Media
