/*
 * Maps device languages to language codes and back, answers questions about codes, names media
 * track languages and merges remote texts into the current ones. Both mapping directions scan one
 * table from the top, so row order matters where a code appears twice. Apart from that constant
 * table no state is kept here, but the merge edits its first argument, and track names depend on
 * what LocalizationExtension answers at that moment. Some comparisons ignore letter case and
 * others do not, so a caller has to know which kind it is using.
 */
#include "src/core/localization/LocalizationUtility.h"

#include <algorithm>

#include "src/core/json/JsonConverter.h"
#include "src/core/localization/LanguageNameService.h"
#include "src/core/localization/LocalizationExtension.h"

namespace Orvane::Localization {

using Platform::SystemLanguage;

const std::vector<std::pair<SystemLanguage, std::string_view>>& LocalizationUtility::SystemLanguageToIsoMapping()
{
    // Built once, on the first call; the views point at string literals and so stay valid. Where
    // rows share a code, the reverse lookup takes the upper one: en finds the English row before
    // the Unknown row at the end. Moving rows can therefore change results.
    static const std::vector<std::pair<SystemLanguage, std::string_view>> mapping = {
        {SystemLanguage::Afrikaans, "af"},
        {SystemLanguage::Arabic, "ar"},
        {SystemLanguage::Basque, "eu"},
        {SystemLanguage::Belarusian, "ru"},
        {SystemLanguage::Bulgarian, "bg"},
        {SystemLanguage::Catalan, "ca"},
        {SystemLanguage::Chinese, "zh"},
        {SystemLanguage::Czech, "cs"},
        {SystemLanguage::Danish, "da"},
        {SystemLanguage::Dutch, "nl"},
        {SystemLanguage::English, "en"},
        {SystemLanguage::Estonian, "et"},
        {SystemLanguage::Faroese, "fo"},
        {SystemLanguage::Finnish, "fi"},
        {SystemLanguage::French, "fr"},
        {SystemLanguage::German, "de"},
        {SystemLanguage::Greek, "el"},
        {SystemLanguage::Hebrew, "he"},
        {SystemLanguage::Hungarian, "hu"},
        {SystemLanguage::Icelandic, "is"},
        {SystemLanguage::Indonesian, "id"},
        {SystemLanguage::Italian, "it"},
        {SystemLanguage::Japanese, "ja"},
        {SystemLanguage::Korean, "ko"},
        {SystemLanguage::Latvian, "lv"},
        {SystemLanguage::Lithuanian, "lt"},
        {SystemLanguage::Norwegian, "no"},
        {SystemLanguage::Polish, "pl"},
        {SystemLanguage::Portuguese, "pt-BR"},
        {SystemLanguage::Romanian, "ro"},
        {SystemLanguage::Russian, "ru"},
        {SystemLanguage::SerboCroatian, "sr"},
        {SystemLanguage::Slovak, "sk"},
        {SystemLanguage::Slovenian, "sl"},
        {SystemLanguage::Spanish, "es"},
        {SystemLanguage::Swedish, "sv"},
        {SystemLanguage::Thai, "th"},
        {SystemLanguage::Turkish, "tr"},
        {SystemLanguage::Ukrainian, "ru"},
        {SystemLanguage::Vietnamese, "vi"},
        {SystemLanguage::ChineseSimplified, "zh-CN"},
        {SystemLanguage::ChineseTraditional, "zh-TW"},
        {SystemLanguage::Unknown, "en"},
    };
    return mapping;
}

bool LocalizationUtility::EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return Json::Detail::EqualsIgnoreCase(a, b);
}

std::string LocalizationUtility::GetIsoCodeFromSystemLanguageOrDefault(SystemLanguage language)
{
    const auto& mapping = SystemLanguageToIsoMapping();
    const auto it =
        std::find_if(mapping.begin(), mapping.end(), [language](const auto& e) { return e.first == language; });
    // A language without a row, such as Hindi, gets en, the same answer as the Unknown row.
    return std::string(it == mapping.end() ? DefaultLanguageCode : it->second);
}

SystemLanguage LocalizationUtility::GetSystemLanguageByIsoCodeOrDefault(std::string_view code)
{
    // No row has an empty code, so the scan would end at the same default; this just skips it.
    if (code.empty())
        return DefaultSystemLanguage;
    const auto& mapping = SystemLanguageToIsoMapping();
    // The comparison is exact: RU matches no row and gives English, although ru has rows.
    const auto it = std::find_if(mapping.begin(), mapping.end(), [code](const auto& e) { return e.second == code; });
    return it == mapping.end() ? DefaultSystemLanguage : it->first;
}

std::string LocalizationUtility::GetSuitableLanguageOrDefault(std::string_view language,
                                                              const std::vector<std::string>& availableLanguages)
{
    const bool available =
        std::any_of(availableLanguages.begin(), availableLanguages.end(),
                    [language](const std::string& code) { return EqualsIgnoreCase(code, language); });
    // Returns the code as the caller spelled it, not as the list does: RU against en and ru gives
    // RU. The default en is returned without checking that the list contains it.
    return std::string(available ? language : DefaultLanguageCode);
}

const CultureInfo& LocalizationUtility::GetCultureInfoOrInvariant(std::string_view language)
{
    const CultureInfo* culture = CultureInfo::Find(language);
    // A null from Find turns into the invariant culture, so callers get a usable reference for an
    // unknown language.
    return culture ? *culture : CultureInfo::InvariantCulture();
}

bool LocalizationUtility::IsLanguagePreferredToChange(std::string_view currentLanguage)
{
    // An exact match: en gives true and EN gives false.
    return currentLanguage == EnLangCode;
}

bool LocalizationUtility::IsLanguageForReplaceFontStyle(std::string_view language)
{
    // Whole codes are compared, not prefixes: Ja matches ja, but zh-CN does not match zh.
    return std::any_of(LanguagesForReplaceFontStyle.begin(), LanguagesForReplaceFontStyle.end(),
                       [language](std::string_view code) { return EqualsIgnoreCase(code, language); });
}

bool LocalizationUtility::IsLanguageRtl(std::string_view language)
{
    return std::any_of(RtlLanguages.begin(), RtlLanguages.end(),
                       [language](std::string_view code) { return EqualsIgnoreCase(code, language); });
}

bool LocalizationUtility::IsArabic(std::string_view language)
{
    // Letter case counts here but not in IsLanguageRtl: AR is right-to-left there, yet is not
    // Arabic by this check.
    return language == ArabicLanguageCode;
}

bool LocalizationUtility::IsThai(std::string_view language)
{
    return language == ThaiLanguageCode;
}

std::string LocalizationUtility::LocalizeVideoPlayerLanguage(std::string_view code)
{
    std::string key = "language_";
    // Only ASCII capitals are lowered, independent of the locale, so EN gives language_en and
    // pt-BR gives language_pt-br. Text keys have to be written in lower case to be found.
    for (char c : code)
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    std::string name = LocalizationExtension::Localize(key);
    // The lookup answers a missing key with the key in brackets. Without this comparison a viewer
    // would see "[language_xx]" as the name of a track.
    if (!name.empty() && name != "[" + key + "]")
        return name;
    return LanguageNameService::NativeNameOrCode(code);
}

LocalizationData& LocalizationUtility::MergeLocalizationData(LocalizationData& currentLoc,
                                                             const LocalizationData& remoteLocData)
{
    // Only a strictly older remote is refused: against a current timestamp of 10, 9 is skipped
    // while 10 and 11 are merged.
    if (remoteLocData.timestamp < currentLoc.timestamp)
        return currentLoc;
    for (const auto& [code, remoteTexts] : remoteLocData.localizationDictionary) {
        // Has to be a reference, so that the writes below land in currentLoc. A language that is
        // new here is added even if its remote set of texts is empty.
        LanguageTexts& texts = currentLoc.localizationDictionary.GetOrAdd(code);
        for (const auto& [key, text] : remoteTexts)
            texts.insert_or_assign(key, text);
    }
    return currentLoc;
}

} // namespace Orvane::Localization
