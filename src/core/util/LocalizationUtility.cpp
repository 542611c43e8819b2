#include "src/core/util/LocalizationUtility.h"

#include "src/core/localization/LanguageNameService.h"
#include "src/core/logging/Vessik.h"

namespace Orvane {

std::string LocalizationUtility::FormatLanguageList(const std::vector<std::string>* languagesList)
{
    if (languagesList == nullptr || languagesList->empty()) {
        Logging::Vessik::LogError("Strip locales is null or empty", LogChannel);
        return {};
    }
    // The culture table keeps each native name with its words capitalised as its language
    // writes them; a code without a known culture shows as itself.
    std::string result;
    for (std::size_t i = 0; i < languagesList->size(); ++i) {
        if (i > 0)
            result += ' ';
        result += Localization::LanguageNameService::NativeNameOrCode((*languagesList)[i]);
    }
    return result;
}

} // namespace Orvane
