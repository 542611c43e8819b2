/*
 * Defines the value and the key-value pair that analytics events carry. Implicit constructors turn
 * ordinary C++ values into one of a fixed set of kinds held in a variant, and the kind is kept so
 * that a reader can ask for it exactly or take the text form instead. Null is a kind of its own,
 * distinct from empty text.
 */
#pragma once

#include "src/core/util/DateTime.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace Orvane::Analytics {

// An enumeration value: reported by its name, stored by its number.
struct EnumValue {
    std::int64_t number = 0;
    std::string name;
    // Equal only when both number and name match.
    bool operator==(const EnumValue&) const = default;
};

// Header-only, as the analytics interface that every subsystem includes carries it.
// One parameter value; its kind decides how each analytics service receives it.
class EventValue {
public:
    using Storage =
        std::variant<std::monostate, std::string, std::int32_t, std::int64_t, double, float, bool, DateTime, EnumValue>;

    // The variant starts with its first alternative, monostate, so a default value is null.
    EventValue() = default;
    // Catches a literal nullptr, which would otherwise reach the text overload below; that one
    // needs a non-null pointer.
    EventValue(std::nullptr_t) { }
    // Without this overload a string literal would become a bool, as the built-in pointer-to-bool
    // conversion ranks above building a std::string or a string_view.
    EventValue(const char* text) : _value(std::string(text)) { }
    EventValue(std::string text) : _value(std::move(text)) { }
    EventValue(std::string_view text) : _value(std::string(text)) { }
    EventValue(int number) : _value(static_cast<std::int32_t>(number)) { }
    // A long is stored as 64 bits even on platforms where it has 32, so the kind does not depend
    // on the platform.
    EventValue(long number) : _value(static_cast<std::int64_t>(number)) { }
    EventValue(long long number) : _value(static_cast<std::int64_t>(number)) { }
    EventValue(double number) : _value(number) { }
    EventValue(float number) : _value(number) { }
    EventValue(bool flag) : _value(flag) { }
    EventValue(DateTime dateTime) : _value(dateTime) { }
    EventValue(EnumValue enumValue) : _value(std::move(enumValue)) { }
    // Absent optionals are null.
    template <class T>
    EventValue(const std::optional<T>& value)
    {
        // An optional holding 7 becomes the 32-bit kind with value 7; an empty one leaves the
        // default null in place.
        if (value)
            *this = EventValue(*value);
    }

    const Storage& Value() const { return _value; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(_value); }
    template <class T>
    const T* Get() const
    {
        // Matches the exact kind without converting: a value made from an int gives null for
        // std::int64_t. The pointer refers into this object, so it ends with it or with the next
        // assignment.
        return std::get_if<T>(&_value);
    }

    // The value's text form; none for null. Booleans read "True"/"False", dates
    // "MM/dd/yyyy HH:mm:ss", numbers their shortest exact decimal form.
    std::optional<std::string> ToText() const;

    // Values of different kinds are never equal, so an int 5 differs from a long 5.
    bool operator==(const EventValue&) const = default;

private:
    Storage _value;
};

struct EventParameter {
    std::string key;
    EventValue value;

    EventParameter() = default;
    EventParameter(std::string parameterKey, EventValue parameterValue)
        : key(std::move(parameterKey)), value(std::move(parameterValue))
    {
    }
    // A string_view does not convert to std::string implicitly, so it needs its own constructor,
    // which copies the characters.
    EventParameter(std::string_view parameterKey, EventValue parameterValue)
        : key(parameterKey), value(std::move(parameterValue))
    {
    }
    // A literal key would be ambiguous between the two constructors above; this exact match
    // settles it.
    EventParameter(const char* parameterKey, EventValue parameterValue)
        : key(parameterKey), value(std::move(parameterValue))
    {
    }
    bool operator==(const EventParameter&) const = default;
};

namespace Detail {

template <class T>
inline std::string ShortestText(T number)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, number);
    // to_chars adds no terminator, so the end pointer sets the length. Formatting a float as a
    // float matters: 0.1f gives "0.1", whereas widened to double it would give
    // "0.10000000149011612".
    return std::string(text, result.ptr);
}

inline std::string GeneralDateText(DateTime dateTime)
{
    char text[32];
    // Month comes first and fields are padded with zeros: 3 July 2024 at 09:05:02 gives
    // "07/03/2024 09:05:02".
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", dateTime.Month(), dateTime.Day(), dateTime.Year(),
                  dateTime.Hour(), dateTime.Minute(), dateTime.Second());
    return text;
}

} // namespace Detail

inline std::optional<std::string> EventValue::ToText() const
{
    struct Visitor {
        // Null yields no text, while an empty string yields text of length zero, so callers can
        // tell them apart.
        std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
        std::optional<std::string> operator()(const std::string& text) const { return text; }
        std::optional<std::string> operator()(std::int32_t number) const { return std::to_string(number); }
        std::optional<std::string> operator()(std::int64_t number) const { return std::to_string(number); }
        std::optional<std::string> operator()(double number) const { return Detail::ShortestText(number); }
        std::optional<std::string> operator()(float number) const { return Detail::ShortestText(number); }
        std::optional<std::string> operator()(bool flag) const { return std::string(flag ? "True" : "False"); }
        std::optional<std::string> operator()(DateTime dateTime) const { return Detail::GeneralDateText(dateTime); }
        std::optional<std::string> operator()(const EnumValue& value) const { return value.name; }
    };
    return std::visit(Visitor{}, _value);
}

} // namespace Orvane::Analytics
