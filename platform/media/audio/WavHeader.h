#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace Platform {

// What the header of an uncompressed RIFF/WAVE file tells about the sound in it.
struct WavFacts {
    // Seconds of the samples present: a file cut short holds fewer than its header declares.
    double length = 0.0;
    int channels = 0;
    int frequency = 0;
};

// The facts of a file of plain PCM or float samples, read from its header alone; nothing for
// any other file, compressed WAVE included, which needs a decoder's look.
std::optional<WavFacts> ReadUncompressedWav(std::span<const std::uint8_t> bytes);

} // namespace Platform
