#pragma once

#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "src/core/json/JsonConverter.h"
#include "src/core/json/JsonException.h"
#include "src/core/json/JsonField.h"
#include "src/core/json/JsonReader.h"
#include "src/core/json/JsonWriter.h"

namespace Orvane::Json {

// Reads and writes records through their field tables.
//
//   struct TagResource : IdResource {
//       std::string name;
//       std::optional<int> order;                  // absent or null: no value
//       std::vector<int> genres;
//       std::map<int, int> episodeByToon;          // {"12": 34}
//       std::shared_ptr<ToonResource> nextToon;    // records that nest themselves
//       ToonTypeSingle kind = ToonTypeSingle::Comic;  // enumerations as numbers
//       DateTime releasedAt;                       // ISO 8601 text
//
//       static constexpr auto JsonFields() {
//           return Json::Extends<IdResource>(       // or Json::Fields(...) without a base
//               Json::Field(&TagResource::name, "name"),
//               Json::Field(&TagResource::order, "order"),
//               Json::Field(&TagResource::genres, "genres"),
//               Json::Field(&TagResource::episodeByToon, "episode_by_toon"),
//               Json::Field(&TagResource::nextToon, "next_toon"),
//               Json::Field(&TagResource::kind, "kind"),
//               Json::Field(&TagResource::releasedAt, "released_at"));
//       }
//   };
//
//   TagResource tag = Json::JsonMapper::FromJson<TagResource>(text);   // JsonException if not JSON
//   std::string text = Json::JsonMapper::ToJson(tag);
//
// Reading: absent and unknown members and null leave the record's defaults; names match
// exactly, else in another letter case; a number is accepted for text (kept as its text)
// and numeric text for a number; a member of any other unexpected kind keeps its default
// and is logged once per text, and the rest of the record is read.
// A type of your own gets a JsonConverter<T> specialisation with Read and Write.
class JsonMapper final {
public:
    JsonMapper() = delete;

    // Empty, blank or null text gives a default record. Throws JsonException on malformed text.
    template <typename T>
    static T FromJson(std::string_view text)
    {
        T value{};
        Populate(text, value);
        return value;
    }

    // Reads into an existing value: members the text has replace the value's. A text of
    // another kind than the value (an array for a record) throws JsonException.
    template <typename T>
    static void Populate(std::string_view text, T& value)
    {
        JsonReader reader(text);
        if (reader.Empty())
            return;
        if (!ReadValue(reader, value))
            throw JsonException("The text does not hold a " + std::string(RecordTypeName<T>()));
        reader.ExpectEnd();
    }

    // Never throws; false with the reason in `error` (when given) and `value` at its default.
    template <typename T>
    static bool TryFromJson(std::string_view text, T& value, std::string* error = nullptr)
    {
        try {
            T parsed{};
            Populate(text, parsed);
            value = std::move(parsed);
            return true;
        } catch (const std::exception& exception) {
            value = T{};
            if (error)
                *error = exception.what();
            return false;
        }
    }

    template <typename T>
    static T FromJsonValue(const nlohmann::json& json)
    {
        return FromJson<T>(std::string_view(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    }

    template <typename T>
    static std::string ToJson(const T& value)
    {
        std::string out;
        AppendJson(out, value);
        return out;
    }

    template <typename T>
    static void AppendJson(std::string& out, const T& value)
    {
        JsonWriter writer(out);
        WriteValue(writer, value);
    }

    template <typename T>
    static nlohmann::json ToJsonValue(const T& value)
    {
        return nlohmann::json::parse(ToJson(value));
    }
};

} // namespace Orvane::Json
