#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// HTTP header fields in their order, with case-insensitive lookup by name.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields) : _fields(fields) { }

    void Add(std::string name, std::string value) { _fields.emplace_back(std::move(name), std::move(value)); }
    // Replaces every field of that name with one.
    void Set(std::string name, std::string value);
    void Remove(std::string_view name);

    bool Has(std::string_view name) const;
    // The first value of the name.
    std::optional<std::string> Get(std::string_view name) const;
    std::vector<std::string> GetAll(std::string_view name) const;

    const std::vector<Field>& Fields() const { return _fields; }
    bool Empty() const { return _fields.empty(); }
    std::size_t Size() const { return _fields.size(); }
    void Clear() { _fields.clear(); }

    static bool NameEquals(std::string_view a, std::string_view b);

private:
    std::vector<Field> _fields;
};

} // namespace Platform
