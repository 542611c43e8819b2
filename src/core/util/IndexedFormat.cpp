/*
 * Copies a template to the output in one pass from left to right, swapping in values for numbered
 * placeholders. Inserted values are not scanned again, so a value that contains "{1}" stays
 * literal.
 */
#include "src/core/util/IndexedFormat.h"

#include <charconv>

namespace Orvane {

std::string FormatIndexed(std::string_view format, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            const std::size_t close = format.find('}', i + 1);
            std::size_t index = 0;
            if (close != std::string_view::npos && close > i + 1) {
                const char* first = format.data() + i + 1;
                const char* last = format.data() + close;
                auto [end, error] = std::from_chars(first, last, index);
                // The whole text between the braces must be a number: "{1x}" stops before the
                // brace and is kept as written.
                if (error == std::errc() && end == last && index < values.size()) {
                    out += values[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is copied after a failed match, so a valid placeholder further on, as
        // in "{a{0}", is still found.
        out += format[i++];
    }
    return out;
}

} // namespace Orvane
