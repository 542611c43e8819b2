/*
 * Compares UTF-8 texts by uppercased code point, not by byte, so a letter and its other case may
 * differ in encoded length.
 */
#include "src/core/util/CollectionExtensions.h"

#include "src/core/util/Utf8.h"

namespace Orvane {

bool CollectionExtensions::EqualsIgnoreCase(std::string_view left, std::string_view right)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        if (Utf8::ToUpper(Utf8::DecodeNext(left, i)) != Utf8::ToUpper(Utf8::DecodeNext(right, j)))
            return false;
    }
    // Both texts must be used up; otherwise "pt" would equal "pt-BR".
    return i == left.size() && j == right.size();
}

} // namespace Orvane
