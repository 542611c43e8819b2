/*
 * Appends JSON to the caller's string while a small stack of levels tracks which object or array
 * is open. Each value first passes through BeforeValue, which writes the comma where one is due;
 * Key writes its own comma and sets _afterKey, so that the value behind it gets none. Misplaced
 * calls throw std::logic_error, and what was appended before that stays in the string.
 */
#include "devserver/JsonWriter.h"

#include <charconv>
#include <stdexcept>

namespace Quillora::DevServer {

void JsonWriter::BeforeValue()
{
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    // Outside any bracket there is nothing to separate, so text already in the string gets no
    // comma after it.
    if (_depth == 0)
        return;
    Level& level = _levels[_depth - 1];
    if (!level.array)
        throw std::logic_error("JSON object member without a key");
    if (!level.empty)
        _out += ',';
    level.empty = false;
}

JsonWriter& JsonWriter::Open(char bracket, bool array)
{
    BeforeValue();
    if (_depth == _levels.size())
        throw std::logic_error("JSON nested too deep");
    // Levels are reused by sibling containers, so the last key of the previous one has to be
    // cleared.
    Level& level = _levels[_depth++];
    level.array = array;
    level.empty = true;
    level.lastKey.clear();
    _out += bracket;
    return *this;
}

JsonWriter& JsonWriter::Close(char bracket)
{
    // A key still waiting for its value blocks the closing, and the bracket must be of the kind
    // that Open recorded.
    if (_depth == 0 || _afterKey || _levels[_depth - 1].array != (bracket == ']'))
        throw std::logic_error("JSON closed out of turn");
    --_depth;
    _out += bracket;
    return *this;
}

JsonWriter& JsonWriter::BeginObject()
{
    return Open('{', false);
}

JsonWriter& JsonWriter::EndObject()
{
    return Close('}');
}

JsonWriter& JsonWriter::BeginArray()
{
    return Open('[', true);
}

JsonWriter& JsonWriter::EndArray()
{
    return Close(']');
}

JsonWriter& JsonWriter::Key(std::string_view key)
{
    if (_depth == 0 || _afterKey || _levels[_depth - 1].array)
        throw std::logic_error("JSON key outside an object");
    Level& level = _levels[_depth - 1];
    if (!level.empty) {
        if (key <= level.lastKey)
            throw std::logic_error("JSON key '" + std::string(key) + "' out of order");
        _out += ',';
    }
    level.empty = false;
    // Copied, because the caller's view may be gone by the next call.
    level.lastKey.assign(key);
    _out += '"';
    AppendEscaped(_out, key);
    _out += "\":";
    _afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text)
{
    BeforeValue();
    _out += '"';
    AppendEscaped(_out, text);
    _out += '"';
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value)
{
    BeforeValue();
    // The longest value, INT64_MIN, takes 20 characters, so to_chars cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    _out.append(digits, end);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    BeforeValue();
    _out += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    BeforeValue();
    _out += "null";
    return *this;
}

JsonWriter& JsonWriter::Json(const nlohmann::json& value)
{
    BeforeValue();
    _out += value.dump();
    return *this;
}

// The comma is already written and the level counts as filled, so the caller must append exactly
// one complete value before the next call.
std::string& JsonWriter::RawValue()
{
    BeforeValue();
    return _out;
}

void JsonWriter::AppendEscaped(std::string& out, std::string_view text)
{
    // As the document tree's dump: the short escapes, \u00xx for other control characters,
    // every other byte as it is.
    static constexpr char Hex[] = "0123456789abcdef";
    // Start of the run not yet copied. Plain bytes are only passed over and go out in one append
    // when an escape or the end comes: in "ab\ncd", "ab" is copied at index 2 and "cd" after the
    // loop.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 0xf]};
            out.append(escaped, sizeof escaped);
        }
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}

} // namespace Quillora::DevServer
