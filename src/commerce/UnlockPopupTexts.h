#pragma once

#include <string>
#include <vector>

namespace Orvane::Commerce {

// Texts both unlock popups show.
class UnlockPopupTexts final {
public:
    UnlockPopupTexts() = delete;

    // The languages line: its localized header, dimmed and smaller, then the languages' names;
    // the header alone without a list.
    static std::string LanguagesLine(const std::vector<std::string>* languageCodes);
};

} // namespace Orvane::Commerce
