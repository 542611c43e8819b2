#include "src/core/localization/LocalizationData.h"

#include <algorithm>

namespace Orvane::Localization {

const LanguageTexts* LanguageDictionary::Find(std::string_view code) const
{
    const auto it = std::find_if(_entries.begin(), _entries.end(), [code](const Entry& e) { return e.first == code; });
    return it == _entries.end() ? nullptr : &it->second;
}

LanguageTexts* LanguageDictionary::Find(std::string_view code)
{
    return const_cast<LanguageTexts*>(std::as_const(*this).Find(code));
}

LanguageTexts& LanguageDictionary::GetOrAdd(std::string_view code)
{
    if (LanguageTexts* texts = Find(code))
        return *texts;
    return _entries.emplace_back(std::string(code), LanguageTexts{}).second;
}

} // namespace Orvane::Localization

namespace Orvane::Json {

bool JsonConverter<Localization::LanguageDictionary>::Read(JsonReader& reader, Localization::LanguageDictionary& value)
{
    if (reader.Peek() != JsonKind::Object)
        return reader.Mismatch("object");
    Localization::LanguageDictionary parsed;
    reader.BeginObject();
    std::string_view name;
    while (reader.NextMember(name)) {
        // A repeated language replaces the earlier texts, keeping its first place.
        Localization::LanguageTexts& texts = parsed.GetOrAdd(std::string(name));
        texts.clear();
        ReadValue(reader, texts);
    }
    value = std::move(parsed);
    return true;
}

void JsonConverter<Localization::LanguageDictionary>::Write(JsonWriter& writer, const Localization::LanguageDictionary& value)
{
    writer.BeginObject();
    for (const auto& [code, texts] : value) {
        writer.Name(code);
        WriteValue(writer, texts);
    }
    writer.EndObject();
}

} // namespace Orvane::Json
