#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Orvane::Protocol {

// One entry of a flag set's wire-name table: a bit, or a group of bits written only when all are set.
struct FlagWireName {
    std::int32_t bits;
    std::string_view name;
};

class EnumFlagsToUrlString final {
public:
    EnumFlagsToUrlString() = delete;

    // The comma-joined names of the entries whose bits are all set, in table order; "" for 0.
    static std::string ToUrlString(std::int32_t value, std::span<const FlagWireName> stringValues);
};

} // namespace Orvane::Protocol
