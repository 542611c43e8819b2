#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Orvane {

// JSON text of objects for logs and payloads, through nlohmann-json's own
// conversions (to_json / from_json of the type). Failures reach the caller.
class JsonExtensions final {
public:
    // Indented over several lines when formatted, one compact line otherwise.
    template <class T>
    static std::string ToJson(const T& object, bool formatted = false)
    {
        nlohmann::json json = object;
        return formatted ? json.dump(IndentWidth) : json.dump();
    }

    template <class T>
    static T FromJson(std::string_view json)
    {
        return nlohmann::json::parse(json).get<T>();
    }

    static constexpr int IndentWidth = 2;
};

} // namespace Orvane
