#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "src/core/localization/CultureInfo.h"
#include "src/core/localization/LocalizationData.h"

namespace Orvane::Localization {

// Language tables and the merge of text data.
class LocalizationUtility final {
public:
    LocalizationUtility() = delete;

    static constexpr std::string_view LogChannel = "LocalizationUtility";
    static constexpr std::string_view DefaultLanguageCode = "en";
    static constexpr std::string_view EnLangCode = "en";
    static constexpr Platform::SystemLanguage DefaultSystemLanguage = Platform::SystemLanguage::English;
    static constexpr std::string_view ArabicLanguageCode = "ar";
    static constexpr std::string_view ThaiLanguageCode = "th";
    static constexpr std::array<std::string_view, 2> LanguagesForReplaceFontStyle = {"zh", "ja"};
    static constexpr std::array<std::string_view, 2> RtlLanguages = {"ar", "he"};

    // In table order; Belarusian and Ukrainian share "ru". Languages missing here count as not found.
    static const std::vector<std::pair<Platform::SystemLanguage, std::string_view>>& SystemLanguageToIsoMapping();

    static std::string GetIsoCodeFromSystemLanguageOrDefault(Platform::SystemLanguage language);
    // English for an empty or unknown code; "ru" gives Belarusian, the first in the table.
    static Platform::SystemLanguage GetSystemLanguageByIsoCodeOrDefault(std::string_view code);
    static std::string GetSuitableLanguageOrDefault(std::string_view language,
                                                    const std::vector<std::string>& availableLanguages);
    static const CultureInfo& GetCultureInfoOrInvariant(std::string_view language);

    static bool IsLanguagePreferredToChange(std::string_view currentLanguage);
    static bool IsLanguageForReplaceFontStyle(std::string_view language);
    static bool IsLanguageRtl(std::string_view language);
    static bool IsArabic(std::string_view language);
    static bool IsThai(std::string_view language);

    // The name of a media track's language: the text of "language_<code>", else the
    // language's own name, else the code itself.
    static std::string LocalizeVideoPlayerLanguage(std::string_view code);

    // Copies the remote texts over the current ones unless the remote data is older. The
    // current timestamp stays as it was.
    static LocalizationData& MergeLocalizationData(LocalizationData& currentLoc, const LocalizationData& remoteLocData);

    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

} // namespace Orvane::Localization
