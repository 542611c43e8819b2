/*
 * Both lookups give null for an unknown code; the non-const one runs the const one and casts the
 * constness off its result.
 */
#include "src/core/localization/LocalizationData.h"

namespace Orvane::Localization {

const LanguageTexts* LanguageDictionary::Find(std::string_view code) const
{
    const auto it = find(code);
    return it == end() ? nullptr : &it->second;
}

LanguageTexts* LanguageDictionary::Find(std::string_view code)
{
    return const_cast<LanguageTexts*>(std::as_const(*this).Find(code));
}

} // namespace Orvane::Localization
