/*
 * Holds a fixed table of languages and finds entries in it by code. Both the table and the
 * invariant culture are function-local statics, built on first use and never changed afterwards,
 * so the references and pointers handed out stay valid until the program shuts down. The invariant
 * culture is kept outside the table, so Find never returns it.
 */
#include "src/core/localization/CultureInfo.h"

#include "src/core/json/JsonConverter.h"

#include <algorithm>
#include <vector>

namespace Orvane::Localization {

namespace {

// Order matters only for the speed of the scan as long as codes are unique; with a duplicate, the
// first entry would win.
const std::vector<CultureInfo>& Cultures()
{
    static const std::vector<CultureInfo> cultures = {
        {"af", "Afrikaans"},
        {"ar", "العربية"},
        {"be", "Беларуская"},
        {"bg", "Български"},
        {"ca", "Català"},
        {"cs", "Čeština"},
        {"da", "Dansk"},
        {"de", "Deutsch"},
        {"el", "Ελληνικά"},
        {"en", "English"},
        {"es", "Español"},
        {"et", "Eesti"},
        {"eu", "Euskara"},
        {"fi", "Suomi"},
        {"fo", "Føroyskt"},
        {"fr", "Français"},
        {"he", "עברית"},
        {"hi", "हिन्दी"},
        {"hu", "Magyar"},
        {"id", "Indonesia"},
        {"is", "Íslenska"},
        {"it", "Italiano"},
        {"ja", "日本語"},
        {"ko", "한국어"},
        {"lt", "Lietuvių"},
        {"lv", "Latviešu"},
        {"nl", "Nederlands"},
        {"no", "Norsk"},
        {"pl", "Polski"},
        {"pt", "Português"},
        {"pt-BR", "Português (Brasil)"},
        {"pt-PT", "Português (Portugal)"},
        {"ro", "Română"},
        {"ru", "Русский"},
        {"sk", "Slovenčina"},
        {"sl", "Slovenščina"},
        {"sr", "Српски"},
        {"sv", "Svenska"},
        {"th", "ไทย"},
        {"tr", "Türkçe"},
        {"uk", "Українська"},
        {"vi", "Tiếng Việt"},
        {"zh", "中文"},
        {"zh-CN", "中文（中国）"},
        {"zh-TW", "中文（台灣）"},
        {"es-MX", "Español (México)"},
        {"fr-CA", "Français (Canada)"},
        {"en-GB", "English (United Kingdom)"},
        {"en-US", "English (United States)"},
    };
    return cultures;
}

} // namespace

const CultureInfo& CultureInfo::InvariantCulture()
{
    // The empty name is what makes IsInvariant true.
    static const CultureInfo invariant("", "Invariant Language (Invariant Country)");
    return invariant;
}

// Matches the whole code with no fallback to the parent language: "PT-br" finds the entry named
// "pt-BR", but "de-AT" gives null even though "de" is listed.
const CultureInfo* CultureInfo::Find(std::string_view name)
{
    if (name.empty())
        return nullptr;
    const auto& cultures = Cultures();
    const auto it = std::find_if(cultures.begin(), cultures.end(), [name](const CultureInfo& c) {
        return Json::Detail::EqualsIgnoreCase(c.Name(), name);
    });
    // Points into the static table, so the caller must not delete it.
    return it == cultures.end() ? nullptr : &*it;
}

} // namespace Orvane::Localization
