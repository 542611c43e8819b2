/*
 * Builds a GUID from two random 64-bit halves, overwrites the version and variant bits, and prints
 * the result as hex groups. A new generator is seeded on each call, so no state is shared between
 * calls.
 */
#include "src/core/util/Guid.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace Orvane {

std::string NewGuid()
{
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::uint64_t high = random(), low = random();
    // The cleared nibble leads the third group, which therefore starts with 4; the next line makes
    // the fourth group start with 8, 9, a or b.
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull; // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull; // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace Orvane
