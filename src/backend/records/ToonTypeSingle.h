#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "src/backend/records/ToonTypeFlags.h"

namespace Orvane::Protocol {

// One content type.
enum class ToonTypeSingle : std::int32_t {
    Comic = 0,
    Novel = 1,
    Show = 2,
    Audio = 3,
};

class ToonTypeSingleExtensions final {
public:
    ToonTypeSingleExtensions() = delete;

    // Exact, case-sensitive match of a title's type text; anything else gives no value.
    static std::optional<ToonTypeSingle> FromString(std::string_view text);
    // Values outside the four types give Unknown.
    static ToonTypeFlags ToToonTypeFlags(ToonTypeSingle value);
};

} // namespace Orvane::Protocol
