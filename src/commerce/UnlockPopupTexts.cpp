/*
 * Builds the popups' languages line as one rich-text string, so the text that shows it must have
 * rich text on.
 */
#include "src/commerce/UnlockPopupTexts.h"

#include "src/core/localization/LocalizationExtension.h"
#include "src/core/util/LocalizationUtility.h"

namespace Orvane::Commerce {

std::string UnlockPopupTexts::LanguagesLine(const std::vector<std::string>* languageCodes)
{
    std::string line =
        "<size=30px><alpha=#7F>" + Localization::LocalizationExtension::Localize(std::string(LanguagesKey)) + "</size>";
    // Only null drops the names; an empty list still adds its tags.
    if (languageCodes)
        line += " <size=36px><alpha=#E6>" + LocalizationUtility::FormatLanguageList(languageCodes) + "</size>";
    return line;
}

} // namespace Orvane::Commerce
