/*
 * Packs a 32-bit id into the text of a GUID, so the same id gives the same string each time.
 */
#include "src/commerce/bank/BankUtils.h"

#include <array>
#include <cstdio>

namespace Orvane::Commerce {

std::string BankUtils::GeneratePseudoGuidV4(std::int32_t id)
{
    std::array<std::uint8_t, 16> bytes{};
    const auto value = static_cast<std::uint32_t>(id);
    // Lowest byte first: 42 gives 2a 00 00 00, which the little-endian first group prints as
    // 0000002a.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    // The usual mixed-endian layout: the first three groups little-endian, the rest in order.
    const std::uint32_t first =
        bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    const unsigned second = bytes[4] | (bytes[5] << 8);
    // Byte 6 is the low half of this group, so its 0x40 prints as 0040.
    const unsigned third = bytes[6] | (bytes[7] << 8);
    // 32 hex digits, four hyphens and the terminating null.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", first, second, third, bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

} // namespace Orvane::Commerce
