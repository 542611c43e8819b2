/*
 * Builds JSON text piece by piece at the end of a string, with one comma flag as the only other
 * state. A scalar first goes through BeforeValue, which adds a comma if the flag asks for one,
 * then appends its text and sets the flag. An opening bracket or a name clears the flag, because
 * what comes next there takes no comma. Nesting isn't recorded, so the caller pairs begin and end
 * and puts a name before each member's value.
 */
#include "src/core/json/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Orvane::Json {

void JsonWriter::BeforeValue()
{
    if (_needComma)
        _out.push_back(',');
}

void JsonWriter::Open(char bracket)
{
    BeforeValue();
    _out.push_back(bracket);
    _needComma = false;
}

void JsonWriter::Close(char bracket)
{
    _out.push_back(bracket);
    // A closed container is itself a finished value of its parent, so in [[1],2] the 2 gets its
    // comma.
    _needComma = true;
}

void JsonWriter::BeginObject()
{
    Open('{');
}
void JsonWriter::EndObject()
{
    Close('}');
}
void JsonWriter::BeginArray()
{
    Open('[');
}
void JsonWriter::EndArray()
{
    Close(']');
}

void JsonWriter::Name(std::string_view name)
{
    String(name);
    _out.push_back(':');
    // String has just set the flag as it does for a value; left set, {"a":1} would come out as
    // {"a":,1}.
    _needComma = false;
}

void JsonWriter::PlainName(std::string_view name)
{
    BeforeValue();
    _out.push_back('"');
    _out.append(name);
    _out.append("\":");
    _needComma = false;
}

void JsonWriter::Null()
{
    BeforeValue();
    _out.append("null");
    _needComma = true;
}

void JsonWriter::Bool(bool value)
{
    BeforeValue();
    _out.append(value ? "true" : "false");
    _needComma = true;
}

void JsonWriter::Int(std::int64_t value)
{
    BeforeValue();
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion can't run
    // out of room. to_chars writes no terminator; result.ptr marks the end.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _out.append(buffer, result.ptr);
    _needComma = true;
}

void JsonWriter::UInt(std::uint64_t value)
{
    BeforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _out.append(buffer, result.ptr);
    _needComma = true;
}

namespace {

// Converts in the value's own type: 0.1f gives 0.1, while widened to double first it would give
// 0.10000000149011612.
template <typename F>
void AppendFloating(std::string& out, F value)
{
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out.append(text);
    // 3.0 arrives here as "3" and becomes "3.0"; 0.5 and 1e+30 stay as they are.
    if (text.find_first_of(".e") == std::string_view::npos)
        out.append(".0");
}

} // namespace

void JsonWriter::Double(double value)
{
    // JSON has no nan or inf. Null places its own comma, so this check must come before
    // BeforeValue, or two commas would be written.
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    BeforeValue();
    AppendFloating(_out, value);
    _needComma = true;
}

void JsonWriter::Float(float value)
{
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    BeforeValue();
    AppendFloating(_out, value);
    _needComma = true;
}

namespace {

// Whether any of the eight bytes is a control character, a quote or a backslash: for each,
// a byte turned zero (or below 0x20) borrows into its top bit, which no other byte sets.
bool NeedsEscape(std::uint64_t bytes)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t Tops = 0x8080808080808080ULL;
    const std::uint64_t quote = bytes ^ (Ones * '"');
    const std::uint64_t backslash = bytes ^ (Ones * '\\');
    // A quote (0x22) turns into 0, and 0 - 1 sets the top bit; '#' turns into 1 and yields 0. The
    // ~ terms rule out bytes from 0x80 up, so UTF-8 passes. A borrow can spill into the next byte,
    // but only from one that already matched, so the answer for the block holds.
    const std::uint64_t found =
        ((bytes - Ones * 0x20) & ~bytes) | ((quote - Ones) & ~quote) | ((backslash - Ones) & ~backslash);
    return (found & Tops) != 0;
}

} // namespace

void JsonWriter::String(std::string_view value)
{
    BeforeValue();
    static constexpr char Hex[] = "0123456789abcdef";
    _out.push_back('"');
    // Start of the plain text not yet copied; it goes out in one append when an escape or the end
    // is reached.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Texts are mostly plain: eight bytes at a time until a block holds something to escape.
        while (i + 8 <= value.size()) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, value.data() + i, 8);
            if (NeedsEscape(bytes))
                break;
            i += 8;
        }
        // The block loop can stop exactly at the end, as with 16 plain characters, where value[i]
        // would be out of range.
        if (i == value.size())
            break;
        const auto c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        _out.append(value.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '"':
            _out.append("\\\"");
            break;
        case '\\':
            _out.append("\\\\");
            break;
        case '\n':
            _out.append("\\n");
            break;
        case '\r':
            _out.append("\\r");
            break;
        case '\t':
            _out.append("\\t");
            break;
        case '\b':
            _out.append("\\b");
            break;
        case '\f':
            _out.append("\\f");
            break;
        default:
            _out.append("\\u00");
            _out.push_back(Hex[c >> 4]);
            _out.push_back(Hex[c & 0xF]);
        }
    }
    _out.append(value.data() + runStart, value.size() - runStart);
    _out.push_back('"');
    _needComma = true;
}

void JsonWriter::Raw(std::string_view json)
{
    BeforeValue();
    _out.append(json);
    _needComma = true;
}

} // namespace Orvane::Json
