#pragma once

#include "src/core/json/JsonConverter.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace Orvane::Json {

// Names of an enumeration whose values run 0, 1, 2, ...; specialise with
// `static constexpr std::array<std::string_view, N> Names`.
template <class E>
struct EnumNames;

// Reads an enumeration written as its name (any letter case) or as its number, and writes
// its name; a value without a name is written as its number.
template <class E>
struct NamedEnumConverter {
    static bool Read(JsonReader& reader, E& value)
    {
        if (reader.Peek() != JsonKind::String) {
            std::underlying_type_t<E> raw{};
            if (!JsonConverter<std::underlying_type_t<E>>::Read(reader, raw))
                return false;
            value = static_cast<E>(raw);
            return true;
        }
        const std::string_view text = reader.ReadString();
        const auto& names = EnumNames<E>::Names;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (Detail::EqualsIgnoreCase(names[i], text)) {
                value = static_cast<E>(i);
                return true;
            }
        }
        return reader.Reject("name of a value", "string that names no value");
    }
    static void Write(JsonWriter& writer, E value)
    {
        const auto raw = static_cast<std::underlying_type_t<E>>(value);
        const auto& names = EnumNames<E>::Names;
        if (raw >= 0 && static_cast<std::size_t>(raw) < names.size())
            writer.String(names[static_cast<std::size_t>(raw)]);
        else
            JsonConverter<std::underlying_type_t<E>>::Write(writer, raw);
    }
};

} // namespace Orvane::Json

// Declares the names of an enumeration and reads and writes it by them; use at global scope.
#define ORVANE_NAMED_ENUM(Enum, ...)                                                                                   \
    template <>                                                                                                        \
    struct Orvane::Json::EnumNames<Enum> {                                                                             \
        static constexpr std::array Names{__VA_ARGS__};                                                                \
    };                                                                                                                 \
    template <>                                                                                                        \
    struct Orvane::Json::JsonConverter<Enum> : Orvane::Json::NamedEnumConverter<Enum> {                                \
    }
