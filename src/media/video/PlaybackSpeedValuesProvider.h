#pragma once

#include <string>
#include <vector>

#include "src/media/video/VideoOptionProviderBase.h"

namespace Orvane::Media {

// The playback speed drop-down: the offered speeds, the current player's rate.
class PlaybackSpeedValuesProvider final : public VideoOptionProviderBase {
public:
    void SetPlaybackSpeedSettings(std::vector<float> speeds) { _playbackSpeedSettings = std::move(speeds); }

    std::string GetValue() const override;
    void SetValue(std::string key) override;

private:
    void BuildValues(std::vector<Reader::ReadPageSettingOption>& values) override;

    std::vector<float> _playbackSpeedSettings{0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f};
};

} // namespace Orvane::Media
