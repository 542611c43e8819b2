#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// The one-line list of language names the unlock popups show for a series' languages.
class LocalizationUtility final {
public:
    LocalizationUtility() = delete;

    static constexpr std::string_view LogChannel = "LocalizationUtility";

    // The native names of the codes' cultures, every word capitalised by that culture's
    // rules, joined by one blank; empty (and logged) for an absent or empty list.
    static std::string FormatLanguageList(const std::vector<std::string>* languagesList);
    static std::string FormatLanguageList(const std::vector<std::string>& languagesList)
    {
        return FormatLanguageList(&languagesList);
    }
};

} // namespace Orvane
