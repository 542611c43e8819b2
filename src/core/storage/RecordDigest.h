#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "src/core/json/JsonConverter.h"
#include "src/core/json/JsonField.h"
#include "src/core/json/JsonWriter.h"

namespace Orvane::StorageSystem {

// A 64-bit digest of what the JSON writer would write for a value, taken without writing it:
// records field by field over their JSON field table, containers with their size and then
// element by element, numbers by their bits, texts by their bytes; any other value by the
// text its converter writes. Saves compare digests to find the records that changed.
//
// Every step is a bijection of the running digest, so two values of the same shape that
// differ in a single number (or a single eight-byte stretch of a text) never share a digest;
// other differences share one about as often as two random 64-bit numbers are equal.
class RecordDigest {
public:
    void Add(std::uint64_t word)
    {
        _value = (_value ^ word) * Multiplier;
        _value ^= _value >> 29;
    }

    void AddBytes(std::string_view bytes)
    {
        Add(bytes.size());
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        for (; left >= 8; data += 8, left -= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, data, 8);
            Add(word);
        }
        if (left > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, data, left);
            Add(word);
        }
    }

    std::uint64_t Value() const { return _value; }

private:
    static constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t _value = 0x243F6A8885A308D3ULL;
};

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
struct IsOwningPointer : std::false_type {
};
template <typename T>
struct IsOwningPointer<std::shared_ptr<T>> : std::true_type {
};
template <typename T>
struct IsOwningPointer<std::unique_ptr<T>> : std::true_type {
};

template <typename T>
concept DigestRange = std::ranges::sized_range<const T> && !std::is_convertible_v<const T&, std::string_view>;

} // namespace Detail

template <typename T>
void AddSavedValue(RecordDigest& digest, const T& value)
{
    if constexpr (Json::JsonRecord<T>) {
        std::apply([&](const auto&... field) { (AddSavedValue(digest, value.*(field.member)), ...); }, T::JsonFields());
    } else if constexpr (Detail::IsOptional<T>::value || Detail::IsOwningPointer<T>::value) {
        digest.Add(value ? 1 : 0);
        if (value)
            AddSavedValue(digest, *value);
    } else if constexpr (Detail::IsPair<T>::value) {
        AddSavedValue(digest, value.first);
        AddSavedValue(digest, value.second);
    } else if constexpr (std::is_same_v<T, std::string>) {
        digest.AddBytes(value);
    } else if constexpr (std::is_integral_v<T>) {
        digest.Add(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_enum_v<T>) {
        digest.Add(static_cast<std::uint64_t>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_same_v<T, double>) {
        // By the bits: 0.0 and -0.0 are written differently.
        digest.Add(std::bit_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        digest.Add(std::bit_cast<std::uint32_t>(value));
    } else if constexpr (Detail::DigestRange<T>) {
        digest.Add(std::ranges::size(value));
        for (const auto& element : value)
            AddSavedValue<std::ranges::range_value_t<const T>>(digest, element);
    } else {
        thread_local std::string text;
        text.clear();
        Json::JsonWriter writer(text);
        Json::WriteValue(writer, value);
        digest.AddBytes(text);
    }
}

// Asks for the memory that a digest of the value reads next: the first block behind each of
// its texts, containers and pointers, so that walking many records waits on memory for
// several of them at once instead of one after the other.
template <typename T>
void PrefetchSavedValue(const T& value)
{
    if constexpr (Json::JsonRecord<T>) {
        std::apply([&](const auto&... field) { (PrefetchSavedValue(value.*(field.member)), ...); }, T::JsonFields());
    } else if constexpr (Detail::IsOptional<T>::value) {
        if (value)
            PrefetchSavedValue(*value);
    } else if constexpr (Detail::IsOwningPointer<T>::value) {
        __builtin_prefetch(value.get());
    } else if constexpr (std::is_same_v<T, std::string>) {
        __builtin_prefetch(value.data());
    } else if constexpr (Detail::DigestRange<T> && requires { &*std::ranges::begin(value); }) {
        if (!std::ranges::empty(value))
            __builtin_prefetch(&*std::ranges::begin(value));
    }
}

template <typename T>
std::uint64_t SavedValueDigest(const T& value)
{
    RecordDigest digest;
    AddSavedValue(digest, value);
    return digest.Value();
}

} // namespace Orvane::StorageSystem
