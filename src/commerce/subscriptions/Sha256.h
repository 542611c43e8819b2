#pragma once

#include <string>
#include <string_view>

namespace Orvane::Commerce {

// The SHA-256 digest of the bytes, as 64 lower-case hexadecimal digits.
std::string Sha256LowerHex(std::string_view bytes);

} // namespace Orvane::Commerce
