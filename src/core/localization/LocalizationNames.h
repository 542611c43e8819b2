/*
 * Gathers the fixed strings that localization code shares: storage and resource names, language
 * codes, a JSON key and a service path.
 */
#pragma once

#include <string_view>

namespace Orvane::Localization {

struct LocalizationNames {
    // Key of the stored language choice; under another value, earlier choices would not be found.
    static constexpr std::string_view SavedLanguageCode = "SavedLanguageCode";
    // RemoteLocalizationHelper saves the downloaded JSON under this name.
    static constexpr std::string_view SavedLocalizationFileNameWithExtention = "localization.json";
    static constexpr std::string_view ResourcesLocalizationPath = "localization";
    // The built-in texts sit in this folder of the resources.
    static constexpr std::string_view ResourcesLocalizationFolder = "Localization";
    static constexpr std::string_view EnLanguageCode = "en";
    static constexpr std::string_view CsLanguageCode = "cs";
    static constexpr std::string_view PlLanguageCode = "pl";
    static constexpr std::string_view RuLanguageCode = "ru";
    static constexpr std::string_view Timestamp = "timestamp";
    static constexpr std::string_view RemoteLocalizationEndPoint = "/v1/system/localization-file";
};

} // namespace Orvane::Localization
