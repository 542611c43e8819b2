#pragma once

#include <string>

namespace Quillora::DevServer {

// A sine tone as a WAV file: 8 kHz, mono, 16-bit PCM.
std::string ToneWav(int seconds, int frequency);

} // namespace Quillora::DevServer
