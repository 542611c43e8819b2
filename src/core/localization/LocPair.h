#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Orvane::Localization {

// One placeholder "${Key}" and the text that replaces it.
struct LocPair {
    std::string Key;
    // Absent: the placeholder is removed.
    std::optional<std::string> Substitution;

    LocPair() = default;
    LocPair(std::string key, std::optional<std::string> substitution)
        : Key(std::move(key)), Substitution(std::move(substitution))
    {
    }
    LocPair(std::string key, const char* substitution)
        : Key(std::move(key)), Substitution(substitution ? std::optional<std::string>(substitution) : std::nullopt)
    {
    }
    LocPair(std::string key, std::int32_t substitution)
        : Key(std::move(key)), Substitution(std::to_string(substitution))
    {
    }
    LocPair(std::string key, float substitution) : Key(std::move(key)), Substitution(NumberText(substitution)) { }

    // The shortest text that reads back as the same float ("2.5", "3", "0.1").
    static std::string NumberText(float value);

    bool operator==(const LocPair&) const = default;
};

} // namespace Orvane::Localization
