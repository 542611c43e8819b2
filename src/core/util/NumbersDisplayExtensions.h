#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane::Extensions {

class NumbersDisplayExtensions final {
public:
    NumbersDisplayExtensions() = delete;

    // 999 -> "999", 1999 -> "1.9k", 1234567890 -> "1.2B"; the decimal is cut, never rounded.
    static std::string To1kString(std::int32_t number);
    static std::string ToFloorWithOneDecimalPoint(std::int64_t number, std::int64_t divisor, std::string_view suffix);
};

} // namespace Orvane::Extensions
