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

namespace Orvane::Localization {

using LanguageTexts = std::unordered_map<std::string, std::string>;

// Language code to its texts, in the order the languages were read or added: that order is
// the order of the language list the user picks from. Codes compare exactly.
class LanguageDictionary {
public:
    using Entry = std::pair<std::string, LanguageTexts>;

    const LanguageTexts* Find(std::string_view code) const;
    LanguageTexts* Find(std::string_view code);
    bool Contains(std::string_view code) const { return Find(code) != nullptr; }
    // The language's texts, added empty after the others when missing.
    LanguageTexts& GetOrAdd(std::string_view code);

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    void clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

// The built-in texts, the saved remote copy and the downloaded file share this form.
struct LocalizationData {
    // The texts' version; larger is newer.
    std::int64_t timestamp = 0;
    LanguageDictionary localizationDictionary;

    static constexpr auto JsonFields() {
        return Json::Fields(Json::Field(&LocalizationData::timestamp, "timestamp"),
                            Json::Field(&LocalizationData::localizationDictionary, "localizationDictionary"));
    }
};

} // namespace Orvane::Localization

namespace Orvane::Json {

template <>
struct JsonConverter<Localization::LanguageDictionary> {
    static bool Read(JsonReader& reader, Localization::LanguageDictionary& value);
    static void Write(JsonWriter& writer, const Localization::LanguageDictionary& value);
};

} // namespace Orvane::Json
