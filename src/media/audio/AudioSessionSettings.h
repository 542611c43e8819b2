#pragma once

#include <cstdint>
#include <string_view>

namespace Orvane::Media {

enum class AVAudioSessionCategory { SoloAmbient = 0, Playback = 1, Ambient = 2 };

enum class AVAudioSessionCategoryOptions : std::uint32_t {
    None = 0,
    MixWithOthers = 1,
    DuckOthers = 2,
    DefaultToSpeaker = 8,
    InterruptSpokenAudioAndMixWithOthers = 16,
    AllowBluetoothA2DP = 32
};

// The audio category of Apple's phones; kept with the app's assets, read by nothing here.
struct AudioSessionSettings {
    static constexpr std::string_view AssetName = "AudioSessionSettingsiOS";

    AVAudioSessionCategory category = AVAudioSessionCategory::SoloAmbient;
    AVAudioSessionCategoryOptions options = AVAudioSessionCategoryOptions::None;
};

} // namespace Orvane::Media
