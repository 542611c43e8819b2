#pragma once

#include <string>

namespace Orvane::Media {

// A speed in its shortest decimal form, at most seven significant digits and always with a dot
// whatever the language: 1 -> "1", 13 steps of 0.1 -> "1.3".
std::string SpeedText(float speed);

} // namespace Orvane::Media
