#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// The file types a clip request may be told to expect; Unknown detects the format from the bytes.
enum class AudioType { Unknown = 0, Wav, Mpeg, OggVorbis, Aac };

// A downloaded audio file ready to play. It keeps the encoded file, not decoded samples: twenty
// minutes of 44.1 kHz stereo as floats would take 423 MB, the file a tenth of that or less.
class AudioClip {
public:
    AudioClip(std::shared_ptr<const std::vector<std::uint8_t>> data, double length, int channels, int frequency)
        : _data(std::move(data)), _length(length), _channels(channels), _frequency(frequency)
    {
    }

    const std::shared_ptr<const std::vector<std::uint8_t>>& Data() const { return _data; }
    // Seconds.
    double Length() const { return _length; }
    int Channels() const { return _channels; }
    // Samples per second.
    int Frequency() const { return _frequency; }

    std::string name;

private:
    std::shared_ptr<const std::vector<std::uint8_t>> _data;
    double _length;
    int _channels;
    int _frequency;
};

} // namespace Platform
