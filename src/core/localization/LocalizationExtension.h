/*
 * Declares static text lookups that can be called without a manager in hand. The overloads for C
 * strings and plain values turn the value into a std::string and pass it to the string overload,
 * so the check for a manager and the lookup itself stay in one place.
 */
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "src/core/localization/ILocalizationManager.h"
#include "src/core/localization/LocPair.h"

namespace Orvane::Localization {

// Shortcuts for code that has no manager at hand. Without a registered manager every form
// logs and gives the key back.
class LocalizationExtension final {
public:
    LocalizationExtension() = delete;

    static constexpr std::string_view LogChannel = "LocalizationExtension";

    static void SetLocalizationManager(ILocalizationManager* localizationManager);
    static ILocalizationManager* LocalizationManager();

    static std::string Localize(const std::string& key);
    static std::string Localize(const std::string& key, const std::string& substitutionKey,
                                const std::string& substitionValue);
    // Takes a null value as empty text; without this overload a null pointer would go straight
    // into std::string's constructor, which does not allow it.
    static std::string Localize(const std::string& key, const std::string& substitutionKey, const char* substitionValue)
    {
        return Localize(key, substitutionKey, std::string(substitionValue ? substitionValue : ""));
    }
    // Numbers and other plain values in their default text form.
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string>) static std::string
        Localize(const std::string& key, const std::string& substitutionKey, const T& substitionValue)
    {
        // A stream would keep only six significant digits: 1234567.0f would become "1.23457e+06",
        // while NumberText gives "1234567".
        if constexpr (std::is_same_v<T, float>) {
            return Localize(key, substitutionKey, LocPair::NumberText(substitionValue));
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            // Character types count as integers here, so 'A' is written as "65".
            return Localize(key, substitutionKey, std::to_string(substitionValue));
        } else {
            // Takes what is left, such as bool, written as "true" or "false", and double, written
            // with the stream's default six significant digits.
            std::ostringstream text;
            text << std::boolalpha << substitionValue;
            return Localize(key, substitutionKey, text.str());
        }
    }
    static std::string Localize(const std::string& key, const LocPair& first, const LocPair& second);
    static std::string Localize(const std::string& key, const LocPair& first, const LocPair& second,
                                const LocPair& third);

private:
    static bool CheckManager();
};

} // namespace Orvane::Localization
