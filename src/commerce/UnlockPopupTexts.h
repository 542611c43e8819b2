#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Commerce {

// Texts both unlock popups show.
class UnlockPopupTexts final {
public:
    UnlockPopupTexts() = delete;

    static constexpr std::string_view LanguagesKey = "languages_available";

    // The languages line: its localized header, dimmed and smaller, then the languages' names;
    // the header alone without a list.
    static std::string LanguagesLine(const std::vector<std::string>* languageCodes);
};

} // namespace Orvane::Commerce
