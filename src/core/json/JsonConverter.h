/*
 * Moves C++ values to and from JSON, with the converter chosen by type at compile time. ReadValue
 * and WriteValue are the way in: ReadValue settles null, then hands over to JsonConverter<T>, and
 * the container and record converters call ReadValue again for what they hold. Records find their
 * members through a RecordTable built from T::JsonFields(). A value that does not fit is reported
 * to the reader and costs just itself: a list drops the element, a map drops the entry, and a
 * record member keeps what it held.
 */
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/core/json/DateTimeFormats.h"
#include "src/core/json/JsonField.h"
#include "src/core/json/JsonReader.h"
#include "src/core/json/JsonWriter.h"
#include "src/core/json/OrderedMap.h"
#include "src/core/util/DateTime.h"
#include "src/core/util/TimeSpan.h"

namespace Orvane::Json {

// The type's name without namespaces or enclosing types ("ToonResource").
std::string ShortTypeName(const std::type_info& type);

// The string is built once per type and lives until the program ends, so the returned view can be
// kept, as the reader's context does while a member is read.
template <typename T>
std::string_view RecordTypeName()
{
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

// Read(reader, value) is called for any value but null; it returns false after
// reader.Mismatch(...) when the JSON kind does not fit, leaving `value` untouched.
// Write(writer, value) writes the value.
template <typename T, typename Enable = void>
struct JsonConverter;

// Null keeps whatever the value holds.
template <typename T>
bool ReadValue(JsonReader& reader, T& value)
{
    // Converters therefore do not meet a null at their own level. Null counts as success, so a
    // list keeps the fresh element: [1,null,2] read into a vector of int gives 1, 0, 2.
    if (reader.Peek() == JsonKind::Null) {
        reader.ReadNull();
        return true;
    }
    return JsonConverter<T>::Read(reader, value);
}

template <typename T>
void WriteValue(JsonWriter& writer, const T& value)
{
    JsonConverter<T>::Write(writer, value);
}

namespace Detail {

// Numeric text may carry a leading "+", which from_chars does not take.
inline const char* SkipPlus(const char* begin, const char* end)
{
    // A lone "+" leaves an empty range, which both parsers below refuse.
    return begin != end && *begin == '+' ? begin + 1 : begin;
}

// A double that is a whole number within T's range; anything else (a fraction, 1e20 for an
// int, infinity, NaN) does not fit.
template <typename T>
bool FitWhole(double value, T& out)
{
    // 2^digits, exactly representable, one past the largest value of T.
    // NOLINTNEXTLINE(bugprone-integer-division): halving first keeps the sum inside T.
    constexpr double upper = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    // For a 32-bit int the limits are -2147483648.0 and 2147483648.0, the upper one excluded, so
    // 2147483647.0 fits and 2147483648.0 does not.
    constexpr double lower = std::is_signed_v<T> ? -upper : 0.0;
    // Written as a negated range check so that NaN, which fails every comparison, is refused as
    // well. It has to come before the cast, which is undefined for a value outside T.
    if (!(value >= lower && value < upper) || std::trunc(value) != value)
        return false;
    out = static_cast<T>(value);
    return true;
}

// The whole text has to be used up, so "12abc" fails, and from_chars skips no blanks, so " 5"
// fails too. The decimal mark is a dot whatever the locale. On failure `out` is left as it was.
template <typename T>
bool ParseFloating(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    const char* begin = SkipPlus(text.data(), end);
    T parsed{};
    const auto result = std::from_chars(begin, end, parsed);
    if (result.ec != std::errc() || result.ptr != end || begin == end)
        return false;
    out = parsed;
    return true;
}

// The integer parse comes first, so large 64-bit values keep every digit instead of passing
// through a double.
template <typename T>
bool ParseInteger(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    const char* begin = SkipPlus(text.data(), end);
    T parsed{};
    const auto result = std::from_chars(begin, end, parsed);
    if (result.ec == std::errc() && result.ptr == end && begin != end) {
        out = parsed;
        return true;
    }
    // "12.0" or "1e3" still name a whole number.
    double floating = 0;
    // Also reached when the integer was out of range, and then FitWhole refuses it: "300" for an
    // 8-bit unsigned member parses as 300.0, which is not below 256.
    return ParseFloating(text, floating) && FitWhole(floating, out);
}

// A JSON number into an arithmetic member, when it fits.
template <typename T>
bool FitNumber(const JsonNumber& number, T& out)
{
    using Form = JsonNumber::Form;
    if constexpr (std::is_same_v<T, float>) {
        // Read from the text, so the float is rounded once and its range is checked.
        return number.form != Form::OutOfRange && ParseFloating(number.text, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Every form but OutOfRange is taken. An integer beyond 2^53 may lose its low digits when
        // the member is a double.
        switch (number.form) {
        case Form::Signed:
            out = static_cast<T>(number.signedValue);
            return true;
        case Form::Unsigned:
            out = static_cast<T>(number.unsignedValue);
            return true;
        case Form::Floating:
        case Form::BigInteger:
            out = static_cast<T>(number.floatingValue);
            return true;
        case Form::OutOfRange:
            return false;
        }
        return false;
    } else {
        switch (number.form) {
        case Form::Signed:
            // in_range compares by value across signedness, so -1 does not fit an unsigned member
            // and 300 does not fit an 8-bit one; a plain cast would wrap.
            if (!std::in_range<T>(number.signedValue))
                return false;
            out = static_cast<T>(number.signedValue);
            return true;
        case Form::Unsigned:
            if (!std::in_range<T>(number.unsignedValue))
                return false;
            out = static_cast<T>(number.unsignedValue);
            return true;
        case Form::Floating:
            // 5.0 is taken for an integer member, 5.5 is not.
            return FitWhole(number.floatingValue, out);
        // Refused for integer members, although a floating-point member takes its approximate
        // value.
        case Form::BigInteger:
        case Form::OutOfRange:
            return false;
        }
        return false;
    }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Member names are short: compared inline rather than through memcmp.
inline bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Takes a number or a number in quotes, so 42 and "42" read the same. Mismatch is called while the
// value is still unread and Reject after it has been read; new branches have to keep to that.
// `value` changes only on success.
template <typename T>
bool ReadNumber(JsonReader& reader, T& value, std::string_view expected)
{
    const JsonKind kind = reader.Peek();
    if (kind == JsonKind::Number) {
        if (!FitNumber(reader.ReadNumber(), value))
            return reader.Reject(expected, "number that does not fit");
        return true;
    }
    if (kind != JsonKind::String)
        return reader.Mismatch(expected);
    const std::string_view text = reader.ReadString();
    T parsed{};
    bool ok;
    if constexpr (std::is_floating_point_v<T>)
        ok = ParseFloating(text, parsed);
    else
        ok = ParseInteger(text, parsed);
    if (!ok)
        return reader.Reject(expected, "string");
    value = parsed;
    return true;
}

// The elements of an array or the members of an object being read gather here first, so the
// record's own container is allocated once, at its final size: the parser does not know an
// array's length before it has walked it. One buffer per element type and nesting level, kept
// per thread; a buffer that grew very large is let go.
template <typename Element>
class ScratchList {
public:
    ScratchList() : _items(Acquire()) { }
    // Empties the buffer for the next user but keeps its memory up to KeptBytes. clear() does not
    // free memory, so a larger buffer is swapped with an empty one. With 16-byte elements, up to
    // 4096 slots are kept.
    ~ScratchList()
    {
        _items.clear();
        if (_items.capacity() * sizeof(Element) > KeptBytes)
            std::vector<Element>().swap(_items);
        // Gives the level back. Lists have to end in the reverse order of their creation, which
        // block scope ensures.
        --Depth();
    }
    // A copy would give back the same level twice.
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<Element>& Items() { return _items; }

private:
    static constexpr std::size_t KeptBytes = std::size_t{64} * 1024;

    // Hands out the buffer of the current depth and goes one deeper. For a record that holds a
    // vector of its own type, the outer list uses level 0 and the children's list level 1, so the
    // inner read cannot move the element that the outer one is still filling.
    static std::vector<Element>& Acquire()
    {
        auto& levels = Levels();
        // Depth rises one step at a time and levels are not removed, so one new buffer is enough.
        if (Depth() == levels.size())
            levels.emplace_back();
        return levels[Depth()++];
    }
    // A deque, so that a deeper level added meanwhile leaves the outer buffers in place.
    static std::deque<std::vector<Element>>& Levels()
    {
        // Each thread has its own buffers and depth, so parallel reads need no lock.
        thread_local std::deque<std::vector<Element>> levels;
        return levels;
    }
    static std::size_t& Depth()
    {
        thread_local std::size_t depth = 0;
        return depth;
    }

    std::vector<Element>& _items;
};

// Replaces the container's contents rather than adding to them, and an empty array empties it.
// Containers with reserve(), such as vector and unordered_set, go through a scratch buffer;
// std::set has none and is filled directly.
template <typename Container>
bool ReadSequence(JsonReader& reader, Container& container)
{
    using Element = typename Container::value_type;
    if (reader.Peek() != JsonKind::Array)
        return reader.Mismatch("array");
    if constexpr (requires { container.reserve(std::size_t{}); }) {
        ScratchList<Element> scratch;
        std::vector<Element>& items = scratch.Items();
        reader.ForEachElement([&] {
            // Read in place; an element of the wrong kind leaves it at its default, and it goes.
            if (!ReadValue(reader, items.emplace_back()))
                items.pop_back();
        });
        // The old contents go only after the whole array has been read.
        container.clear();
        container.reserve(items.size());
        // vector takes the first form and unordered_set the second, where equal elements collapse
        // into one.
        for (Element& item : items) {
            if constexpr (requires { container.push_back(std::move(item)); })
                container.push_back(std::move(item));
            else
                container.insert(std::move(item));
        }
    } else {
        container.clear();
        reader.ForEachElement([&] {
            Element element{};
            if (ReadValue(reader, element))
                container.insert(std::move(element));
        });
    }
    // True even when elements were dropped; only a value that is not an array fails as a whole.
    return true;
}

// Elements come out in iteration order, which is sorted for a std::set and unspecified for an
// unordered_set.
template <typename Container>
void WriteSequence(JsonWriter& writer, const Container& container)
{
    writer.BeginArray();
    for (const auto& element : container)
        WriteValue(writer, element);
    writer.EndArray();
}

template <typename Key>
bool ParseKey(std::string_view text, Key& key)
{
    if constexpr (std::is_same_v<Key, std::string>) {
        key = std::string(text); // keys are fresh; built whole, short ones without a call
        return true;
    } else if constexpr (std::is_enum_v<Key>) {
        // Enumeration keys are numbers in text. Whether the number names an enumerator is not
        // checked, so an unknown one is kept as it is.
        std::underlying_type_t<Key> raw{};
        if (!ParseInteger(text, raw))
            return false;
        key = static_cast<Key>(raw);
        return true;
    } else {
        static_assert(std::is_integral_v<Key>, "map keys are text, integers or enumerations");
        // ParseInteger also lets "+1" and "1.0" through as the key 1.
        return ParseInteger(text, key);
    }
}

template <typename Key>
void WriteKey(JsonWriter& writer, const Key& key)
{
    if constexpr (std::is_same_v<Key, std::string>) {
        writer.Name(key);
    } else {
        // The longest 64-bit integers take 20 characters, so to_chars has room and its error code
        // is not looked at.
        char buffer[24];
        const auto raw = [&] {
            if constexpr (std::is_enum_v<Key>)
                return static_cast<std::underlying_type_t<Key>>(key);
            else
                return key;
        }();
        // JSON member names are text, so a numeric key is written as its digits, which ParseKey
        // reads back.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, raw);
        writer.Name(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    }
}

// Replaces the map's contents with the members of the object. An entry is dropped when its key
// does not parse or its value does not fit; the others still arrive.
template <typename Map>
bool ReadMap(JsonReader& reader, Map& map)
{
    using Key = typename Map::key_type;
    using Mapped = typename Map::mapped_type;
    if (reader.Peek() != JsonKind::Object)
        return reader.Mismatch("object");
    const auto readEntry = [&reader](std::string_view name, Key& key, Mapped& mapped) {
        // The value of a refused key is left unread and the reader skips it, so reading goes on
        // with the next member.
        if (!ParseKey(name, key)) {
            reader.Mismatch("a numeric key", "another key");
            return false;
        }
        // A null value leaves `mapped` at its default and keeps the entry, so {"a":null} gives a
        // key "a".
        return ReadValue(reader, mapped);
    };
    if constexpr (requires { map.reserve(std::size_t{}); }) {
        ScratchList<std::pair<Key, Mapped>> scratch;
        auto& entries = scratch.Items();
        reader.ForEachMember([&](std::string_view name) {
            // These names refer into the buffer. They stay valid while the value is read because a
            // nested map of the same type gathers in a deeper one.
            auto& [key, mapped] = entries.emplace_back();
            if (!readEntry(name, key, mapped))
                entries.pop_back();
        });
        // Distinct names can still be one key: with integer keys, {"1":"a","01":"b"} ends as 1
        // with "b", the later value.
        map.clear();
        map.reserve(entries.size());
        // A repeated name replaces the value, as it does when read one by one.
        for (auto& [key, mapped] : entries)
            map.insert_or_assign(std::move(key), std::move(mapped));
    } else {
        // Taken by std::map, which has no reserve(), so the entries go straight in.
        map.clear();
        reader.ForEachMember([&](std::string_view name) {
            Key key{};
            Mapped mapped{};
            if (readEntry(name, key, mapped))
                map.insert_or_assign(std::move(key), std::move(mapped));
        });
    }
    return true;
}

template <typename Map>
void WriteMap(JsonWriter& writer, const Map& map)
{
    writer.BeginObject();
    for (const auto& [key, mapped] : map) {
        WriteKey(writer, key);
        WriteValue(writer, mapped);
    }
    writer.EndObject();
}

// Compile-time description of a record type. names[i] and readers[i] both belong to the i-th entry
// of T::JsonFields(), so the index that Find returns for a name picks the function that reads that
// member.
template <typename T>
struct RecordTable {
    // JsonFields() has to be usable at compile time and give a tuple whose entries carry a name
    // and a pointer to member.
    static constexpr auto fields = T::JsonFields();
    static constexpr std::size_t Count = std::tuple_size_v<decltype(fields)>;
    using Reader = bool (*)(JsonReader&, T&);

    template <std::size_t... I>
    static constexpr std::array<std::string_view, Count> MakeNames(std::index_sequence<I...>)
    {
        return {std::get<I>(fields).name...};
    }
    // One plain function per member. It hides the member's type, so readers of different types fit
    // in one array and can be picked by an index known only at run time.
    template <std::size_t I>
    static bool ReadField(JsonReader& reader, T& record)
    {
        return ReadValue(reader, record.*(std::get<I>(fields).member));
    }
    template <std::size_t... I>
    static constexpr std::array<Reader, Count> MakeReaders(std::index_sequence<I...>)
    {
        return {&ReadField<I>...};
    }

    // Has to stand before PlainNames, whose value is computed from it.
    static constexpr std::array<std::string_view, Count> names = MakeNames(std::make_index_sequence<Count>());
    // Checked once here, so that writing a record never scans its names for escapes.
    static constexpr bool PlainNames = std::all_of(names.begin(), names.end(), &JsonWriter::IsPlain);
    static constexpr std::array<Reader, Count> readers = MakeReaders(std::make_index_sequence<Count>());

    // Exact name first (starting where the last member matched, as texts mostly keep the
    // declared order), then the same name in another letter case.
    static std::size_t Find(std::string_view name, std::size_t hint)
    {
        // Handled apart because the search below takes a remainder by Count, which must not be
        // zero.
        if constexpr (Count == 0) {
            (void)name;
            (void)hint;
            return 0; // a record without members matches nothing
        } else {
            for (std::size_t n = 0; n < Count; ++n) {
                // The remainder wraps the search around. After the last of three members the hint
                // is 3, so the next search starts at 0 and still visits all three.
                const std::size_t i = (hint + n) % Count;
                if (SameName(names[i], name))
                    return i;
            }
            // Runs only after every exact comparison has failed, so with both "id" and "ID"
            // declared, each finds its own member. Among names that differ only in case from the
            // text, the first declared wins.
            for (std::size_t i = 0; i < Count; ++i) {
                if (EqualsIgnoreCase(names[i], name))
                    return i;
            }
            // Count is no valid index and tells the caller that nothing matched.
            return Count;
        }
    }
};

} // namespace Detail

template <>
struct JsonConverter<bool> {
    static bool Read(JsonReader& reader, bool& value)
    {
        switch (reader.Peek()) {
        case JsonKind::Bool:
            value = reader.ReadBool();
            return true;
        case JsonKind::Number: {
            // Zero is false and any other whole number true. 0.5 is no whole number and is
            // refused.
            std::int64_t number = 0;
            if (!Detail::ReadNumber(reader, number, "boolean"))
                return false;
            value = number != 0;
            return true;
        }
        case JsonKind::String: {
            const std::string_view text = reader.ReadString();
            if (Detail::EqualsIgnoreCase(text, "true") || Detail::EqualsIgnoreCase(text, "false")) {
                // The text is known to be one of the two words here, so a length of four means
                // "true".
                value = text.size() == 4;
                return true;
            }
            return reader.Reject("boolean", "string");
        }
        default:
            return reader.Mismatch("boolean");
        }
    }
    static void Write(JsonWriter& writer, bool value) { writer.Bool(value); }
};

// bool counts as integral in C++ but has its own converter above.
template <typename T>
struct JsonConverter<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(JsonReader& reader, T& value) { return Detail::ReadNumber(reader, value, "integer"); }
    static void Write(JsonWriter& writer, T value)
    {
        if constexpr (std::is_signed_v<T>)
            writer.Int(value);
        else
            writer.UInt(value);
    }
};

template <typename T>
struct JsonConverter<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(JsonReader& reader, T& value) { return Detail::ReadNumber(reader, value, "number"); }
    static void Write(JsonWriter& writer, T value)
    {
        // A float is not widened first: 0.1f as a double is about 0.10000000149, and those extra
        // digits would end up in the text.
        if constexpr (std::is_same_v<T, float>)
            writer.Float(value);
        else
            writer.Double(static_cast<double>(value));
    }
};

// Enumerations travel as their numbers.
template <typename T>
struct JsonConverter<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(JsonReader& reader, T& value)
    {
        // Read into the underlying type first, so a failure leaves `value` alone. A number without
        // a named enumerator is accepted.
        std::underlying_type_t<T> raw{};
        if (!Detail::ReadNumber(reader, raw, "integer"))
            return false;
        value = static_cast<T>(raw);
        return true;
    }
    static void Write(JsonWriter& writer, T value)
    {
        JsonConverter<std::underlying_type_t<T>>::Write(writer, static_cast<std::underlying_type_t<T>>(value));
    }
};

// A number where text is declared is kept as the number's text.
template <>
struct JsonConverter<std::string> {
    static bool Read(JsonReader& reader, std::string& value)
    {
        switch (reader.Peek()) {
        case JsonKind::String:
            Assign(value, reader.ReadString());
            return true;
        case JsonKind::Number:
            Assign(value, reader.ReadNumberText());
            return true;
        // A boolean, array or object is not turned into text.
        default:
            return reader.Mismatch("string");
        }
    }
    static void Write(JsonWriter& writer, const std::string& value) { writer.String(value); }

private:
    // A fresh member is built at its exact size (and short texts without a call); one that
    // holds text already is overwritten in place.
    static void Assign(std::string& value, std::string_view text)
    {
        if (value.empty())
            value = std::string(text);
        else
            value.assign(text);
    }
};

namespace Detail {

// A value written as text in one fixed format (date-times, time spans).
template <class T, auto Parse, auto Format>
struct FormattedTextConverter {
    // The deriving converters hide this with a two-argument Read that supplies the words for the
    // messages; Write they inherit unchanged. Parse has to return something like an optional,
    // empty for bad text.
    static bool Read(JsonReader& reader, T& value, const char* expected, const char* rejected)
    {
        if (reader.Peek() != JsonKind::String)
            return reader.Mismatch(expected);
        const auto parsed = Parse(reader.ReadString());
        if (!parsed)
            return reader.Reject(expected, rejected);
        // Reached only with a parsed value, so a date such as "2023-02-29" is reported and the
        // member keeps what it had.
        value = *parsed;
        return true;
    }
    static void Write(JsonWriter& writer, T value) { writer.String(Format(value)); }
};

} // namespace Detail

template <>
struct JsonConverter<DateTime>
    : Detail::FormattedTextConverter<DateTime, &DateTimeFormats::ParseIso8601, &DateTimeFormats::FormatIso8601> {
    static bool Read(JsonReader& reader, DateTime& value)
    {
        return FormattedTextConverter::Read(reader, value, "date-time text", "string that is not a date-time");
    }
};

template <>
struct JsonConverter<TimeSpan>
    : Detail::FormattedTextConverter<TimeSpan, &DateTimeFormats::ParseTimeSpan, &DateTimeFormats::FormatTimeSpan> {
    static bool Read(JsonReader& reader, TimeSpan& value)
    {
        return FormattedTextConverter::Read(reader, value, "time-span text", "string that is not a time span");
    }
};

// Free-form JSON kept as it came.
template <>
struct JsonConverter<nlohmann::json> {
    static bool Read(JsonReader& reader, nlohmann::json& value)
    {
        // Takes the raw text of the value and parses it anew into a tree. A null as the whole
        // value is settled in ReadValue and leaves the member unchanged, while nulls further
        // inside are kept.
        value = nlohmann::json::parse(reader.SkipRaw());
        return true;
    }
    static void Write(JsonWriter& writer, const nlohmann::json& value)
    {
        // Compact, on one line, with non-ASCII characters left unescaped. The error handler puts a
        // replacement character where a string holds invalid UTF-8; the default one would throw.
        writer.Raw(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
};

// Null does not arrive here from ReadValue, so an optional that already holds a value keeps it on
// null.
template <typename T>
struct JsonConverter<std::optional<T>> {
    static bool Read(JsonReader& reader, std::optional<T>& value)
    {
        // An empty text stands for "no value" in number members.
        if constexpr (std::is_arithmetic_v<T>) {
            if (reader.Peek() == JsonKind::String && reader.NextStringIsEmpty()) {
                // The empty text still has to be consumed. The optional is left as it was and the
                // read counts as success.
                reader.ReadString();
                return true;
            }
        }
        // Read into a fresh T, so nothing of an earlier value shows through when a record lacks
        // some members, and a failed read changes nothing.
        T parsed{};
        if (!JsonConverter<T>::Read(reader, parsed))
            return false;
        value = std::move(parsed);
        return true;
    }
    static void Write(JsonWriter& writer, const std::optional<T>& value)
    {
        if (value)
            WriteValue(writer, *value);
        else
            writer.Null();
    }
};

namespace Detail {

// Records that nest themselves or are shared travel behind a pointer; null stays null.
template <typename Pointer, typename T, Pointer (*Make)()>
struct PointerConverter {
    static bool Read(JsonReader& reader, Pointer& value)
    {
        // Fills a new object instead of writing through the old pointer. Others who share the old
        // object do not see it change, and on failure the new one is simply dropped.
        Pointer parsed = Make();
        if (!JsonConverter<T>::Read(reader, *parsed))
            return false;
        value = std::move(parsed);
        return true;
    }
    static void Write(JsonWriter& writer, const Pointer& value)
    {
        // Writing follows the pointer, so records must not point back to themselves in a ring, or
        // it would not end. A shared object is written out in full at each place that holds it.
        if (value)
            WriteValue(writer, *value);
        else
            writer.Null();
    }
};

// PointerConverter takes a function without arguments as a template parameter; this and MakeUnique
// provide one for each pointer type.
template <typename T>
std::shared_ptr<T> MakeShared()
{
    return std::make_shared<T>();
}

template <typename T>
std::unique_ptr<T> MakeUnique()
{
    return std::make_unique<T>();
}

} // namespace Detail

template <typename T>
struct JsonConverter<std::shared_ptr<T>> : Detail::PointerConverter<std::shared_ptr<T>, T, &Detail::MakeShared<T>> {
};

template <typename T>
struct JsonConverter<std::unique_ptr<T>> : Detail::PointerConverter<std::unique_ptr<T>, T, &Detail::MakeUnique<T>> {
};

template <typename T, typename A>
struct JsonConverter<std::vector<T, A>> {
    static bool Read(JsonReader& reader, std::vector<T, A>& value) { return Detail::ReadSequence(reader, value); }
    static void Write(JsonWriter& writer, const std::vector<T, A>& value) { Detail::WriteSequence(writer, value); }
};

// Sorted on writing, whatever order the text had; elements that compare equal are kept once.
template <typename T, typename C, typename A>
struct JsonConverter<std::set<T, C, A>> {
    static bool Read(JsonReader& reader, std::set<T, C, A>& value) { return Detail::ReadSequence(reader, value); }
    static void Write(JsonWriter& writer, const std::set<T, C, A>& value) { Detail::WriteSequence(writer, value); }
};

template <typename T, typename H, typename E, typename A>
struct JsonConverter<std::unordered_set<T, H, E, A>> {
    static bool Read(JsonReader& reader, std::unordered_set<T, H, E, A>& value)
    {
        return Detail::ReadSequence(reader, value);
    }
    static void Write(JsonWriter& writer, const std::unordered_set<T, H, E, A>& value)
    {
        Detail::WriteSequence(writer, value);
    }
};

template <typename K, typename V, typename C, typename A>
struct JsonConverter<std::map<K, V, C, A>> {
    static bool Read(JsonReader& reader, std::map<K, V, C, A>& value) { return Detail::ReadMap(reader, value); }
    static void Write(JsonWriter& writer, const std::map<K, V, C, A>& value) { Detail::WriteMap(writer, value); }
};

template <typename K, typename V, typename H, typename E, typename A>
struct JsonConverter<std::unordered_map<K, V, H, E, A>> {
    static bool Read(JsonReader& reader, std::unordered_map<K, V, H, E, A>& value)
    {
        return Detail::ReadMap(reader, value);
    }
    static void Write(JsonWriter& writer, const std::unordered_map<K, V, H, E, A>& value)
    {
        Detail::WriteMap(writer, value);
    }
};

template <typename K, typename V>
struct JsonConverter<OrderedMap<K, V>> {
    static bool Read(JsonReader& reader, OrderedMap<K, V>& value) { return Detail::ReadMap(reader, value); }
    static void Write(JsonWriter& writer, const OrderedMap<K, V>& value) { Detail::WriteMap(writer, value); }
};

// Chosen for types that satisfy the JsonRecord concept. Members missing from the text keep the
// values the record already has.
template <JsonRecord T>
struct JsonConverter<T> {
    static bool Read(JsonReader& reader, T& record)
    {
        using Table = Detail::RecordTable<T>;
        if (reader.Peek() != JsonKind::Object)
            return reader.Mismatch("object");
        // Index at which the search for the next name starts. With members a, b, c in declared
        // order, each name is found at the first comparison.
        std::size_t hint = 0;
        // Members the record does not declare are left unread, and so skipped.
        reader.ForEachMember([&](std::string_view name) {
            const std::size_t index = Table::Find(name, hint);
            if (index == Table::Count)
                return;
            hint = index + 1;
            // The reader is told which type and member it is in while the value is read. A nested
            // record sets its own context and puts this one back, so a later message still names
            // the right member.
            const auto saved = reader.SetContext({RecordTypeName<T>(), Table::names[index]});
            // The result is dropped on purpose: a member that does not fit keeps its value and the
            // rest of the record is still read.
            Table::readers[index](reader, record);
            reader.SetContext(saved);
        });
        return true;
    }
    static void Write(JsonWriter& writer, const T& record)
    {
        using Table = Detail::RecordTable<T>;
        writer.BeginObject();
        // The fold over the comma operator runs left to right, so members come out in declared
        // order, each name before its value. No member is left out; an empty optional or pointer
        // is written as null.
        std::apply(
            [&](const auto&... field) {
                ((Table::PlainNames ? writer.PlainName(field.name) : writer.Name(field.name),
                  WriteValue(writer, record.*(field.member))),
                 ...);
            },
            Table::fields);
        writer.EndObject();
    }
};

} // namespace Orvane::Json
