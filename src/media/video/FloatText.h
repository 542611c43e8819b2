#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Media {

// Float values as option keys: at most 7 significant digits, "." whatever the locale ("1",
// "1.5", "0.75"), and back.
class FloatText final {
public:
    FloatText() = delete;

    static std::string Format(float value);
    // None unless the whole text is a number.
    static std::optional<float> Parse(std::string_view text);
};

} // namespace Orvane::Media
