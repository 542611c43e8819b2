#pragma once

#include <string>
#include <string_view>

namespace Orvane {

class DictionaryExtensions final {
public:
    DictionaryExtensions() = delete;

    // Reads a whole number stored as text: blanks around it and a leading sign are allowed,
    // no group separators or decimals. On a missing key or bad text: false and 0.
    template <class Map>
    static bool TryGetIntValue(const Map& dictionary, const std::string& key, int& value)
    {
        value = 0;
        const auto found = dictionary.find(key);
        if (found == dictionary.end())
            return false;
        return TryParseInt(found->second, value);
    }

    static bool TryParseInt(std::string_view text, int& value);
};

} // namespace Orvane
