#pragma once

#include <string_view>
#include <tuple>

namespace Orvane::Json {

// One member of a record and its JSON name.
template <typename Class, typename Member>
struct JsonField {
    Member Class::*member;
    std::string_view name;
};

template <typename Class, typename Member>
constexpr JsonField<Class, Member> Field(Member Class::*member, std::string_view name)
{
    return {member, name};
}

template <typename... F>
constexpr auto Fields(F... fields)
{
    return std::make_tuple(fields...);
}

// The base record's fields first, then the derived record's own.
template <typename Base, typename... F>
constexpr auto Extends(F... fields)
{
    return std::tuple_cat(Base::JsonFields(), std::make_tuple(fields...));
}

// A record is a default-constructible struct with `static constexpr auto JsonFields()`.
template <typename T>
concept JsonRecord = requires
{
    T::JsonFields();
};

} // namespace Orvane::Json
