/*
 * Defines the optional parts of a title as single bits with wire names; dotted names reach into
 * the next title. For example, Episodes and Tags together are 8 + 16 = 24.
 */
#pragma once

#include <array>
#include <cstdint>

#include "src/backend/records/FlagSet.h"

namespace Orvane::Protocol {

enum class ToonIncludeFlags : std::int32_t {
    Media = 1,
    MediaCount = 2,
    MediaExists = 4,
    Episodes = 8,
    Tags = 16,
    // Bit 32 has no enumerator here. NextToonMedia (128) does not contain this bit, so testing for
    // 64 fails when only 128 is set.
    NextToon = 64,
    NextToonMedia = 128,
    NextToonTags = 256,
    ContentLocales = 512,
};

template <>
struct IsFlagSet<ToonIncludeFlags> : std::true_type {
};

inline constexpr std::array<FlagWireName, 9> ToonIncludeFlagsWireNames{{
    {1, "media"},
    {2, "mediaCount"},
    {4, "mediaExists"},
    {8, "episodes"},
    {16, "tags"},
    {64, "nextToon"},
    {128, "nextToon.media"},
    {256, "nextToon.tags"},
    {512, "contentLocales"},
}};

struct ToonIncludeFlagsExtensions : FlagSetExtensions<ToonIncludeFlags, ToonIncludeFlagsWireNames> { };

} // namespace Orvane::Protocol
