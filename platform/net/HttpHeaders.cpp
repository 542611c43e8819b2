/*
 * Keeps fields in a plain vector and finds them by linear scan, with NameEquals deciding each
 * match, so repeated names survive in the order they were added.
 */
#include "platform/net/HttpHeaders.h"

#include <algorithm>
#include <cctype>

namespace Platform {

bool HttpHeaders::NameEquals(std::string_view a, std::string_view b)
{
    // Sizes are compared first because this form of std::equal would read past the end of a
    // shorter b. The unsigned char parameters keep negative values, which are undefined, out of
    // std::tolower.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

void HttpHeaders::Set(std::string name, std::string value)
{
    // Erasing before appending means a replaced field moves to the end.
    Remove(name);
    Add(std::move(name), std::move(value));
}

void HttpHeaders::Remove(std::string_view name)
{
    std::erase_if(_fields, [name](const Field& field) { return NameEquals(field.first, name); });
}

bool HttpHeaders::Has(std::string_view name) const
{
    return std::any_of(_fields.begin(), _fields.end(), [name](const Field& f) { return NameEquals(f.first, name); });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const
{
    for (const auto& [fieldName, value] : _fields)
        if (NameEquals(fieldName, name))
            return value;
    return std::nullopt;
}

std::vector<std::string> HttpHeaders::GetAll(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto& [fieldName, value] : _fields)
        if (NameEquals(fieldName, name))
            values.push_back(value);
    return values;
}

} // namespace Platform
