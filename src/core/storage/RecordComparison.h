#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <optional>
#include <ranges>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "src/core/json/JsonField.h"

namespace Orvane::StorageSystem {

// Whether two values of a record's member would be written the same, decided without
// writing them: records field by field over their JSON field table, containers element by
// element, anything else with ==. A value with none of these counts as changed, so the
// storage writes it again rather than miss a change.
template <typename T>
bool SameSavedValue(const T& a, const T& b);

namespace Detail {

template <typename T>
struct IsOptional : std::false_type {
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {
};

template <typename T>
struct IsPair : std::false_type {
};
template <typename A, typename B>
struct IsPair<std::pair<A, B>> : std::true_type {
};

template <typename T>
concept ComparableRange = std::ranges::sized_range<const T> && !std::is_convertible_v<const T&, std::string_view>;

template <typename T>
bool SameFields(const T& a, const T& b)
{
    return std::apply(
        [&](const auto&... field) { return (SameSavedValue(a.*(field.member), b.*(field.member)) && ...); },
        T::JsonFields());
}

} // namespace Detail

template <typename T>
bool SameSavedValue(const T& a, const T& b)
{
    if constexpr (Json::JsonRecord<T>) {
        return Detail::SameFields(a, b);
    } else if constexpr (Detail::IsOptional<T>::value) {
        if (a.has_value() != b.has_value())
            return false;
        return !a.has_value() || SameSavedValue(*a, *b);
    } else if constexpr (Detail::IsPair<T>::value) {
        using First = std::remove_const_t<typename T::first_type>;
        return SameSavedValue<First>(a.first, b.first) && SameSavedValue(a.second, b.second);
    } else if constexpr (Detail::ComparableRange<T>) {
        if (std::ranges::size(a) != std::ranges::size(b))
            return false;
        auto left = std::ranges::begin(a);
        for (auto right = std::ranges::begin(b); right != std::ranges::end(b); ++left, ++right) {
            if (!SameSavedValue<std::remove_cvref_t<decltype(*left)>>(*left, *right))
                return false;
        }
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        // Bit for bit: 0.0 and -0.0 are written differently, and NaN never equals itself.
        return std::memcmp(&a, &b, sizeof(T)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
    } else if constexpr (std::equality_comparable<T>) {
        return a == b;
    } else {
        return false;
    }
}

} // namespace Orvane::StorageSystem
