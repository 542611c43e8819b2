#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

// An app version: major.minor.patch, ordered part by part.
struct Version {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;

    constexpr Version() = default;
    constexpr Version(std::int32_t major, std::int32_t minor, std::int32_t patch)
        : major(major), minor(minor), patch(patch)
    {
    }

    static const Version Default;
    static const Version Zero;

    friend constexpr bool operator==(const Version&, const Version&) = default;
    friend constexpr auto operator<=>(const Version&, const Version&) = default;
    bool Equals(const Version& other) const { return *this == other; }
    std::size_t GetHashCode() const;

    // "2" is 2.0.0, "2.5.1.7" is 2.5.1; absent for empty text or a part that is not a number.
    static std::optional<Version> FromString(std::string_view version);
    // "major.minor.patch".
    std::string ToString() const;
};

inline constexpr Version Version::Default{1, 0, 0};
inline constexpr Version Version::Zero{0, 0, 0};

} // namespace Orvane

template <>
struct std::hash<Orvane::Version> {
    std::size_t operator()(const Orvane::Version& version) const noexcept { return version.GetHashCode(); }
};
