/*
 * Gives a language's display name from CultureInfo and remembers the answer per code, including
 * the fallback for a code CultureInfo does not know.
 */
#include "src/core/localization/LanguageNameService.h"

#include "src/core/localization/CultureInfo.h"

namespace Orvane::Localization {

const std::string& LanguageNameService::GetNameForIsoCode(const std::string& code)
{
    auto it = _languageNames.find(code);
    if (it == _languageNames.end())
        it = _languageNames.emplace(code, NativeNameOrCode(code)).first;
    // The reference stays good as names are added: an unordered_map does not move its elements
    // when it grows.
    return it->second;
}

std::string LanguageNameService::NativeNameOrCode(std::string_view code)
{
    const CultureInfo* culture = CultureInfo::Find(code);
    return culture ? culture->NativeName() : std::string(code);
}

} // namespace Orvane::Localization
