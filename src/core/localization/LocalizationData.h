#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "src/core/json/JsonConverter.h"
#include "src/core/json/JsonField.h"
#include "src/core/json/OrderedMap.h"

namespace Orvane::Localization {

using LanguageTexts = std::unordered_map<std::string, std::string>;

// Language code to its texts, in the order the languages were read or added: that order is
// the order of the language list the user picks from. Codes compare exactly.
class LanguageDictionary : public Json::OrderedMap<std::string, LanguageTexts> {
public:
    const LanguageTexts* Find(std::string_view code) const;
    LanguageTexts* Find(std::string_view code);
    bool Contains(std::string_view code) const { return contains(code); }
    // The language's texts, added empty after the others when missing.
    LanguageTexts& GetOrAdd(std::string_view code) { return (*this)[std::string(code)]; }
};

// The built-in texts, the saved remote copy and the downloaded file share this form.
struct LocalizationData {
    // The texts' version; larger is newer.
    std::int64_t timestamp = 0;
    LanguageDictionary localizationDictionary;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&LocalizationData::timestamp, "timestamp"),
                            Json::Field(&LocalizationData::localizationDictionary, "localizationDictionary"));
    }
};

} // namespace Orvane::Localization

namespace Orvane::Json {

// A repeated language replaces the earlier texts, keeping its first place.
template <>
struct JsonConverter<Localization::LanguageDictionary>
    : JsonConverter<OrderedMap<std::string, Localization::LanguageTexts>> {
};

} // namespace Orvane::Json
