#include "src/core/json/JsonReader.h"

#include <algorithm>
#include <cstdint>

#include "src/core/logging/Vessik.h"

namespace Orvane::Json {

namespace {

constexpr std::string_view LogChannel = "JsonReader";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace

std::string_view KindName(JsonKind kind)
{
    switch (kind) {
    case JsonKind::Null:
        return "null";
    case JsonKind::Bool:
        return "boolean";
    case JsonKind::Number:
        return "number";
    case JsonKind::String:
        return "string";
    case JsonKind::Object:
        return "object";
    case JsonKind::Array:
        return "array";
    }
    return "value";
}

void JsonReader::Fail(std::string_view what) const
{
    throw JsonException("Invalid JSON at position " + std::to_string(_pos) + ": " + std::string(what));
}

void JsonReader::SkipWhitespace()
{
    while (_pos < _text.size()) {
        const char c = _text[_pos];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            break;
        ++_pos;
    }
}

JsonKind JsonReader::Peek()
{
    SkipWhitespace();
    switch (Current()) {
    case 'n':
        return JsonKind::Null;
    case 't':
    case 'f':
        return JsonKind::Bool;
    case '"':
        return JsonKind::String;
    case '{':
        return JsonKind::Object;
    case '[':
        return JsonKind::Array;
    case '-':
        return JsonKind::Number;
    default:
        if (IsDigit(Current()))
            return JsonKind::Number;
        Fail(_pos >= _text.size() ? "unexpected end of text" : "unexpected character");
    }
}

void JsonReader::ExpectLiteral(std::string_view literal)
{
    if (_text.substr(_pos, literal.size()) != literal)
        Fail("unexpected character");
    _pos += literal.size();
    _afterValue = true;
}

void JsonReader::ReadNull()
{
    SkipWhitespace();
    ExpectLiteral("null");
}

bool JsonReader::ReadBool()
{
    SkipWhitespace();
    if (Current() == 't') {
        ExpectLiteral("true");
        return true;
    }
    ExpectLiteral("false");
    return false;
}

std::string_view JsonReader::ReadNumberText()
{
    SkipWhitespace();
    const std::size_t start = _pos;
    if (Current() == '-')
        ++_pos;
    if (Current() == '0') {
        ++_pos;
    } else if (IsDigit(Current())) {
        while (IsDigit(Current()))
            ++_pos;
    } else {
        Fail("malformed number");
    }
    if (Current() == '.') {
        ++_pos;
        if (!IsDigit(Current()))
            Fail("malformed number");
        while (IsDigit(Current()))
            ++_pos;
    }
    if (Current() == 'e' || Current() == 'E') {
        ++_pos;
        if (Current() == '+' || Current() == '-')
            ++_pos;
        if (!IsDigit(Current()))
            Fail("malformed number");
        while (IsDigit(Current()))
            ++_pos;
    }
    _afterValue = true;
    return _text.substr(start, _pos - start);
}

std::string_view JsonReader::ReadString()
{
    SkipWhitespace();
    return ReadStringInto(_scratch);
}

std::string_view JsonReader::ReadStringInto(std::string& scratch)
{
    if (Current() != '"')
        Fail("expected a string");
    const std::size_t start = ++_pos;
    // Fast path: no escapes, the view points into the text.
    while (_pos < _text.size()) {
        const char c = _text[_pos];
        if (c == '"') {
            _afterValue = true;
            return _text.substr(start, _pos++ - start);
        }
        if (c == '\\')
            break;
        if (static_cast<unsigned char>(c) < 0x20)
            Fail("control character in string");
        ++_pos;
    }
    scratch.assign(_text.data() + start, _pos - start);
    while (true) {
        if (_pos >= _text.size())
            Fail("unterminated string");
        const char c = _text[_pos++];
        if (c == '"')
            break;
        if (static_cast<unsigned char>(c) < 0x20)
            Fail("control character in string");
        if (c != '\\') {
            scratch.push_back(c);
            continue;
        }
        if (_pos >= _text.size())
            Fail("unterminated string");
        const char e = _text[_pos++];
        switch (e) {
        case '"':
            scratch.push_back('"');
            break;
        case '\\':
            scratch.push_back('\\');
            break;
        case '/':
            scratch.push_back('/');
            break;
        case 'b':
            scratch.push_back('\b');
            break;
        case 'f':
            scratch.push_back('\f');
            break;
        case 'n':
            scratch.push_back('\n');
            break;
        case 'r':
            scratch.push_back('\r');
            break;
        case 't':
            scratch.push_back('\t');
            break;
        case 'u': {
            auto readHex4 = [this]() -> std::uint32_t {
                if (_pos + 4 > _text.size())
                    Fail("malformed unicode escape");
                std::uint32_t value = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = HexValue(_text[_pos++]);
                    if (h < 0)
                        Fail("malformed unicode escape");
                    value = value * 16 + static_cast<std::uint32_t>(h);
                }
                return value;
            };
            std::uint32_t code = readHex4();
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (_text.substr(_pos, 2) == "\\u") {
                    _pos += 2;
                    const std::uint32_t low = readHex4();
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        AppendUtf8(scratch, 0xFFFD);
                        code = (low >= 0xD800 && low <= 0xDFFF) ? 0xFFFD : low;
                    }
                } else {
                    code = 0xFFFD;
                }
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                code = 0xFFFD;
            }
            AppendUtf8(scratch, code);
            break;
        }
        default:
            Fail("unknown escape in string");
        }
    }
    _afterValue = true;
    return scratch;
}

void JsonReader::Enter()
{
    if (++_depth > MaxDepth)
        Fail("nesting too deep");
    ++_pos;
    _afterValue = false;
}

void JsonReader::Begin(char bracket, const char* expected)
{
    SkipWhitespace();
    if (Current() != bracket)
        Fail(expected);
    Enter();
}

// Consumes the closing bracket (false) or, after a value, the comma before the next one (true).
bool JsonReader::Continue(char closing, const char* expected)
{
    SkipWhitespace();
    if (Current() == closing) {
        ++_pos;
        --_depth;
        _afterValue = true;
        return false;
    }
    if (_afterValue) {
        if (Current() != ',')
            Fail(expected);
        ++_pos;
        _afterValue = false;
    }
    return true;
}

void JsonReader::BeginObject()
{
    Begin('{', "expected an object");
}

bool JsonReader::NextMember(std::string_view& name)
{
    if (!Continue('}', "expected ',' or '}'"))
        return false;
    SkipWhitespace();
    name = ReadStringInto(_nameScratch);
    SkipWhitespace();
    if (Current() != ':')
        Fail("expected ':'");
    ++_pos;
    return true;
}

void JsonReader::BeginArray()
{
    Begin('[', "expected an array");
}

bool JsonReader::NextElement()
{
    return Continue(']', "expected ',' or ']'");
}

void JsonReader::Skip()
{
    switch (Peek()) {
    case JsonKind::Null:
        ReadNull();
        break;
    case JsonKind::Bool:
        ReadBool();
        break;
    case JsonKind::Number:
        ReadNumberText();
        break;
    case JsonKind::String:
        ReadString();
        break;
    case JsonKind::Object: {
        BeginObject();
        std::string_view name;
        while (NextMember(name))
            Skip();
        break;
    }
    case JsonKind::Array:
        BeginArray();
        while (NextElement())
            Skip();
        break;
    }
}

std::string_view JsonReader::SkipRaw()
{
    SkipWhitespace();
    const std::size_t start = _pos;
    Skip();
    return _text.substr(start, _pos - start);
}

bool JsonReader::AtEnd()
{
    SkipWhitespace();
    return _pos >= _text.size();
}

void JsonReader::ExpectEnd()
{
    if (!AtEnd())
        Fail("unexpected text after the value");
}

bool JsonReader::Mismatch(std::string_view expected)
{
    const JsonKind got = Peek();
    return Mismatch(expected, KindName(got));
}

bool JsonReader::NextStringIsEmpty()
{
    SkipWhitespace();
    return _text.substr(_pos, 2) == "\"\"";
}

bool JsonReader::Mismatch(std::string_view expected, std::string_view detail)
{
    Skip();
    return Reject(expected, detail);
}

bool JsonReader::Reject(std::string_view expected, std::string_view detail)
{
    ++_mismatchCount;
    const std::pair key{_context.record.data(), _context.member.data()};
    if (std::find(_logged.begin(), _logged.end(), key) != _logged.end())
        return false;
    _logged.push_back(key);
    std::string message = "Unable to read ";
    if (!_context.member.empty())
        message.append("member '").append(_context.member).append("' of ");
    message.append(_context.record.empty() ? "the value" : _context.record);
    message.append(": expected ").append(expected).append(", got ").append(detail);
    Vessik::LogError(message, LogChannel);
    return false;
}

} // namespace Orvane::Json
