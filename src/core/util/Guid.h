#pragma once

#include <string>

namespace Orvane {

// A new random (version 4) GUID in the standard hyphenated lower-case form.
std::string NewGuid();

} // namespace Orvane
