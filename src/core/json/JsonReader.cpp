/*
 * Hands out the values of one JSON text, one at a time, through simdjson. The constructor takes a
 * Workspace, where Start copies the text between brackets and puts its first element in hand as
 * the current Cursor. The Read methods act on that cursor; IterateObject and IterateArray swap in
 * one per child through CursorScope and skip what the callback left unread. Returned views point
 * into the workspace, which the destructor releases. Malformed text throws through Fail, while a
 * value of the wrong kind is skipped, counted and logged. ExpectEnd comes last, outside the
 * callbacks.
 */
#include "src/core/json/JsonReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <forward_list>
#include <memory>
#include <string>

#include <simdjson.h>

#include "src/core/logging/Vessik.h"
#include "src/core/util/Utf8.h"

namespace Orvane::Json {

namespace ondemand = simdjson::ondemand;

namespace {

constexpr std::string_view LogChannel = "JsonReader";

// Texts up to this size reuse the thread's parser; larger ones get their own, so a thread
// does not keep the buffers of one big file for ever.
constexpr std::size_t PooledTextLimit = std::size_t{512} * 1024;

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Most texts are short; for those a loop beats the call into memchr.
bool HasBackslash(const char* text, std::size_t length)
{
    if (length > 32)
        return std::memchr(text, '\\', length) != nullptr;
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] == '\\')
            return true;
    return false;
}

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsWhitespace);
}

// simdjson's tokens of scalars run up to the next structural character.
std::string_view TrimEnd(std::string_view text)
{
    while (!text.empty() && IsWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The JSON number grammar, to tell numbers simdjson cannot represent from malformed ones.
bool IsJsonNumber(std::string_view text)
{
    std::size_t i = 0;
    // Steps over a run of digits and tells whether there was at least one, so "-", "1." and "1e"
    // are refused.
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return i > start;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    // A leading 0 stands alone: for "01" the scan ends at 1 of 2 characters and the final
    // comparison fails.
    if (i < text.size() && text[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == text.size();
}

bool IsWholeNumberText(std::string_view text)
{
    return text.find_first_of(".eE") == std::string_view::npos;
}

// "1e-400" reads as 0 but is not zero.
bool HasNonZeroMantissa(std::string_view text)
{
    // The exponent's digits say nothing about zero, so they are cut off first: "0e5" leaves "0",
    // while "1e-400" leaves "1".
    const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
    return mantissa.find_first_of("123456789") != std::string_view::npos;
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

std::string ReplaceInvalidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t position = 0; position < text.size();)
        Utf8::Append(out, Utf8::DecodeNext(text, position));
    return out;
}

} // namespace

// A value and whether a Read or Iterate method has taken it. IterateObject, IterateArray and
// ExpectEnd look at the flag to decide whether the value still needs a Skip.
struct JsonReader::Cursor {
    ondemand::value value;
    bool consumed = false;
};

// The parser, the padded copy of the text ("[" text "]", so that every value, a scalar at
// the top too, is read the same way) and the document being read.
struct JsonReader::Workspace {
    ondemand::parser parser;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    ondemand::document document;
    ondemand::array root;
    ondemand::array_iterator element;
    ondemand::array_iterator end;
    Cursor top;
    // Strings simdjson refuses but we accept (lone surrogates); stable while the reader lives.
    std::forward_list<std::string> decoded;
    bool pooled = false;
    // True from Acquire to Release, so a nested reader on the same thread cannot take the buffers
    // of the one still reading.
    bool busy = false;
};

// Puts a member or element in hand for the callback and takes the outer value back after it,
// also when it throws.
class JsonReader::CursorScope {
public:
    CursorScope(JsonReader& reader, Cursor& cursor) : _reader(reader)
    {
        // The depth is that of the container whose child is being entered: 0 to 255 pass, so 256
        // nested containers can hold children and a child of a 257th throws. This also bounds the
        // recursion of Skip.
        if (_reader._depth >= MaxDepth)
            _reader.Fail("nesting too deep");
        // KindOf can throw, so it runs before the reader changes: the destructor does not run for
        // a scope whose constructor threw, and nothing would be put back.
        const JsonKind kind = _reader.KindOf(cursor);
        ++_reader._depth;
        _saved = std::exchange(_reader._cursor, &cursor);
        _savedKind = std::exchange(_reader._kind, kind);
    }
    ~CursorScope()
    {
        _reader._cursor = _saved;
        _reader._kind = _savedKind;
        --_reader._depth;
    }
    CursorScope(const CursorScope&) = delete;
    CursorScope& operator=(const CursorScope&) = delete;

private:
    JsonReader& _reader;
    Cursor* _saved = nullptr;
    JsonKind _savedKind = JsonKind::Null;
};

// Each result goes back through Release once. The pooled workspace belongs to the calling thread,
// so a reader using it must be destroyed there, before the thread ends.
JsonReader::Workspace* JsonReader::Acquire(std::size_t textSize)
{
    static thread_local Workspace pooled;
    // A reader that opens another on the same thread gets a fresh workspace.
    if (textSize <= PooledTextLimit && !pooled.busy) {
        pooled.pooled = true;
        pooled.busy = true;
        return &pooled;
    }
    return new Workspace();
}

void JsonReader::Release(Workspace* workspace)
{
    if (!workspace->pooled) {
        delete workspace;
        return;
    }
    workspace->decoded.clear();
    workspace->busy = false;
}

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

JsonReader::JsonReader(std::string_view text) : _workspace(Acquire(text.size()))
{
    // A blank text leaves the cursor null, which is what Empty reports; the destructor still gives
    // the workspace back.
    if (IsBlank(text))
        return;
    try {
        // An encoding error comes out before any value is in hand, so Start can simply run again.
        // The repaired string may die afterwards, since Start works on its own copy.
        if (const int error = Start(text); error == simdjson::UTF8_ERROR) {
            // simdjson takes only UTF-8; bytes that are not, which our writer keeps as they
            // are, read as U+FFFD rather than making the whole text unreadable.
            const std::string repaired = ReplaceInvalidUtf8(text);
            if (const int again = Start(repaired))
                Fail(again);
        } else if (error) {
            Fail(error);
        }
    } catch (...) {
        // The destructor does not run when the constructor throws. Without this a pooled workspace
        // would stay busy for the rest of the thread, and a separate one would leak.
        Release(_workspace);
        throw;
    }
}

int JsonReader::Start(std::string_view text)
{
    Workspace& workspace = *_workspace;
    const std::size_t length = text.size() + 2;
    const std::size_t needed = length + simdjson::SIMDJSON_PADDING;
    // A text of 1000 bytes needs 1002 plus the padding, which is more than 1024, so 2048 bytes are
    // allocated and somewhat longer texts fit later.
    if (workspace.capacity < needed) {
        workspace.capacity = std::bit_ceil(needed);
        workspace.buffer = std::make_unique_for_overwrite<char[]>(workspace.capacity);
    }
    char* buffer = workspace.buffer.get();
    buffer[0] = '[';
    std::memcpy(buffer + 1, text.data(), text.size());
    buffer[length - 1] = ']';
    // simdjson may read past the end, into the padding; a reused buffer could still hold bytes of
    // a longer earlier text there.
    std::memset(buffer + length, 0, simdjson::SIMDJSON_PADDING);
    // Room to grow, so that texts of varying size do not reallocate the parser each time.
    if (workspace.parser.capacity() < length) {
        if (const auto error = workspace.parser.allocate(std::bit_ceil(length)))
            return error;
    }
    auto document = workspace.parser.iterate(simdjson::padded_string_view(buffer, length, workspace.capacity));
    if (const auto error = std::move(document).get(workspace.document))
        return error;
    if (const auto error = workspace.document.get_array().get(workspace.root))
        return error;
    if (const auto error = workspace.root.begin().get(workspace.element))
        return error;
    if (const auto error = workspace.root.end().get(workspace.end))
        return error;
    _text = buffer + 1;
    // The text "]" is copied as "[]]", whose array closes at once and has no element.
    if (!(workspace.element != workspace.end))
        Fail("expected a value", _text);
    ondemand::value value;
    if (const auto error = (*workspace.element).get(value))
        return error;
    workspace.top = Cursor{value};
    _kind = KindOf(workspace.top);
    _cursor = &workspace.top;
    return simdjson::SUCCESS;
}

JsonReader::~JsonReader()
{
    Release(_workspace);
}

// Throws with a byte offset into the text, counted from 0. Without `at` the parser's current place
// is used; if there is none, or it lies before the text, the offset is 0.
void JsonReader::Fail(std::string_view what, const char* at) const
{
    std::size_t position = 0;
    if (_text) {
        if (!at) {
            auto location = _workspace->document.current_location();
            at = location.error() ? nullptr : location.value_unsafe();
        }
        if (at && at >= _text)
            position = static_cast<std::size_t>(at - _text);
    }
    throw JsonException("Invalid JSON at position " + std::to_string(position) + ": " + std::string(what));
}

void JsonReader::Fail(int error) const
{
    Fail(simdjson::error_message(static_cast<simdjson::error_code>(error)));
}

JsonReader::Cursor& JsonReader::Current()
{
    if (!_cursor)
        FailAtEnd();
    return *_cursor;
}

// The kind comes from how the token starts, not from a check of all of it: `tru` counts as Bool
// here and fails later in ReadBool.
JsonKind JsonReader::KindOf(Cursor& cursor) const
{
    ondemand::json_type type;
    if (const auto error = cursor.value.type().get(type))
        Fail(error);
    switch (type) {
    case ondemand::json_type::array:
        return JsonKind::Array;
    case ondemand::json_type::object:
        return JsonKind::Object;
    case ondemand::json_type::number:
        return JsonKind::Number;
    case ondemand::json_type::string:
        return JsonKind::String;
    case ondemand::json_type::boolean:
        return JsonKind::Bool;
    case ondemand::json_type::null:
        break;
    }
    return JsonKind::Null;
}

void JsonReader::FailAtEnd() const
{
    Fail("unexpected end of text");
}

void JsonReader::ReadNull()
{
    Cursor& cursor = Current();
    cursor.consumed = true;
    bool isNull = false;
    if (const auto error = cursor.value.is_null().get(isNull))
        Fail(error);
    if (!isNull)
        Fail("expected null", cursor.value.raw_json_token().data());
}

bool JsonReader::ReadBool()
{
    Cursor& cursor = Current();
    cursor.consumed = true;
    bool value = false;
    if (const auto error = cursor.value.get_bool().get(value))
        Fail(error);
    return value;
}

JsonNumber JsonReader::ReadNumber()
{
    Cursor& cursor = Current();
    cursor.consumed = true;
    JsonNumber number;
    number.text = TrimEnd(cursor.value.raw_json_token());
    ondemand::number parsed;
    const auto error = cursor.value.get_number().get(parsed);
    if (!error) {
        switch (parsed.get_number_type()) {
        case ondemand::number_type::signed_integer:
            number.form = JsonNumber::Form::Signed;
            number.signedValue = parsed.get_int64();
            break;
        case ondemand::number_type::unsigned_integer:
            number.form = JsonNumber::Form::Unsigned;
            number.unsignedValue = parsed.get_uint64();
            break;
        case ondemand::number_type::floating_point_number:
            number.form = JsonNumber::Form::Floating;
            number.floatingValue = parsed.get_double();
            // A value too small for a double parses as 0 without an error; the digits tell it from
            // a written zero, so "1e-400" becomes OutOfRange while "0e5" and "-0.0" stay Floating.
            if (number.floatingValue == 0 && HasNonZeroMantissa(number.text))
                number.form = JsonNumber::Form::OutOfRange;
            break;
        }
        return number;
    }
    if (!IsJsonNumber(number.text))
        Fail("malformed number", number.text.data());
    double nearest = 0;
    // "123456789012345678901234567890" becomes BigInteger with the nearest double, about 1.23e29.
    // "1e400" has an exponent and goes to OutOfRange, as does a whole number of 400 digits, for
    // which get_double fails too.
    if (IsWholeNumberText(number.text) && !cursor.value.get_double().get(nearest)) {
        number.form = JsonNumber::Form::BigInteger;
        number.floatingValue = nearest;
    } else {
        number.form = JsonNumber::Form::OutOfRange;
    }
    return number;
}

std::string_view JsonReader::ReadString()
{
    Cursor& cursor = Current();
    cursor.consumed = true;
    // The token runs from the opening quote to the closing one (and white space after it).
    // Without escapes it is the text itself: no copy into the parser's string buffer.
    const std::string_view token = TrimEnd(cursor.value.raw_json_token());
    // simdjson is not told that the string was read; it steps over it when the iteration moves on.
    // A size of 2 is the empty string.
    if (token.size() >= 2 && token.back() == '"' && !HasBackslash(token.data() + 1, token.size() - 2))
        return token.substr(1, token.size() - 2);
    std::string_view text;
    const auto error = cursor.value.get_string().get(text);
    // This error covers lone surrogates as well as escapes that are truly wrong; the second
    // decoding tells them apart and throws for the latter.
    if (error == simdjson::STRING_ERROR)
        return DecodeLeniently(token.data());
    if (error)
        Fail(error);
    return text;
}

bool JsonReader::NextStringIsEmpty()
{
    // Leaves the value unread. A string beginning with an escaped quote starts with a quote and a
    // backslash, so it is not taken for empty.
    return Current().value.raw_json_token().substr(0, 2) == "\"\"";
}

// The string starting at `quoted` (its opening quote), with escapes simdjson refuses
// decoded as before: a surrogate without its partner becomes U+FFFD. Other bad escapes throw.
std::string_view JsonReader::DecodeLeniently(const char* quoted)
{
    std::string& out = _workspace->decoded.emplace_front();
    const char* p = quoted + 1;
    // Reads four hex digits and leaves p behind them. The closing quote is not a hex digit, so an
    // escape cut short throws before p leaves the string.
    const auto readHex4 = [&]() -> std::uint32_t {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = HexValue(*p);
            if (h < 0)
                Fail("malformed unicode escape", p);
            ++p;
            value = value * 16 + static_cast<std::uint32_t>(h);
        }
        return value;
    };
    // The parser has checked that the string is closed and holds no control characters.
    while (*p != '"') {
        if (*p != '\\') {
            out.push_back(*p++);
            continue;
        }
        const char escape = p[1];
        p += 2;
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            out.push_back(escape);
            break;
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'u': {
            std::uint32_t code = readHex4();
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (p[0] == '\\' && p[1] == 'u') {
                    p += 2;
                    const std::uint32_t low = readHex4();
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        Utf8::Append(out, Utf8::Invalid);
                        code = (low >= 0xD800 && low <= 0xDFFF) ? Utf8::Invalid : low;
                    }
                } else {
                    code = Utf8::Invalid;
                }
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                code = Utf8::Invalid;
            }
            Utf8::Append(out, code);
            break;
        }
        default:
            Fail("unknown escape in string", p - 2);
        }
    }
    return out;
}

std::string_view JsonReader::MemberName(void* member)
{
    auto& field = *static_cast<ondemand::field*>(member);
    // Points just behind the opening quote, hence the step back by one for DecodeLeniently below.
    const char* raw = field.key().raw();
    // The parser has checked the name is a closed string: without a backslash before it, the
    // first quote closes it. Most names have no escapes: a view into the text, nothing copied.
    const char* close = raw;
    while (*close != '"' && *close != '\\')
        ++close;
    if (*close == '"')
        return {raw, static_cast<std::size_t>(close - raw)};
    std::string_view name;
    const auto error = field.unescaped_key().get(name);
    if (error == simdjson::STRING_ERROR)
        return DecodeLeniently(raw - 1);
    if (error)
        Fail(error);
    return name;
}

// Duplicate names get a call each, in text order. The outer value is marked as taken before the
// loop, so a container around it does not skip it a second time.
void JsonReader::IterateObject(void* callback, MemberCallback onMember)
{
    Cursor& outer = Current();
    outer.consumed = true;
    ondemand::object object;
    if (const auto error = outer.value.get_object().get(object))
        Fail(error);
    for (auto member : object) {
        ondemand::field field;
        if (const auto error = std::move(member).get(field))
            Fail(error);
        const std::string_view name = MemberName(&field);
        Cursor inner{field.value()};
        // Declared after inner and so destroyed first: the reader never keeps a pointer to a
        // cursor that is gone.
        CursorScope scope(*this, inner);
        onMember(callback, name);
        if (!inner.consumed)
            Skip();
    }
}

void JsonReader::IterateArray(void* callback, ElementCallback onElement)
{
    Cursor& outer = Current();
    outer.consumed = true;
    ondemand::array array;
    if (const auto error = outer.value.get_array().get(array))
        Fail(error);
    for (auto element : array) {
        ondemand::value value;
        // NOLINTNEXTLINE(performance-move-const-arg): simdjson's get() takes only an rvalue result.
        if (const auto error = std::move(element).get(value))
            Fail(error);
        Cursor inner{value};
        CursorScope scope(*this, inner);
        onElement(callback);
        if (!inner.consumed)
            Skip();
    }
}

// Reads the value instead of letting simdjson pass over it, since only reading checks a scalar in
// full. The empty callbacks leave children unread, so the loops call Skip again for each one.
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
        ReadNumber();
        break;
    case JsonKind::String:
        ReadString();
        break;
    case JsonKind::Object:
        IterateObject(nullptr, [](void*, std::string_view) {});
        break;
    case JsonKind::Array:
        IterateArray(nullptr, [](void*) {});
        break;
    }
}

std::string_view JsonReader::SkipRaw()
{
    Cursor& cursor = Current();
    const std::string_view token = cursor.value.raw_json_token();
    const JsonKind kind = Peek();
    Skip();
    if (kind != JsonKind::Object && kind != JsonKind::Array)
        return TrimEnd(token);
    // A container ends before the token that follows it; the closing "]" of the copy
    // guarantees there is one.
    const char* end = nullptr;
    // For `[ ] , "id"` the next token is the comma; the view runs from the bracket up to it and
    // TrimEnd leaves `[ ]`.
    if (const auto error = cursor.value.current_location().get(end))
        Fail(error);
    return TrimEnd(std::string_view(token.data(), static_cast<std::size_t>(end - token.data())));
}

// To be called once and not from a callback: Skip acts on the current cursor, and the root
// iterator moves for good.
void JsonReader::ExpectEnd()
{
    if (!_cursor)
        return;
    Workspace& workspace = *_workspace;
    if (!workspace.top.consumed)
        Skip();
    ++workspace.element;
    if (workspace.element != workspace.end) {
        ondemand::value next;
        if (const auto error = (*workspace.element).get(next))
            Fail(error);
        Fail("unexpected text after the value", next.raw_json_token().data());
    }
    // "1]" was copied as "[1]]", so the array ends at the first bracket and a token is left. Only
    // a location out of bounds means that the added bracket was the last.
    const char* rest = nullptr;
    if (workspace.document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
        Fail("unexpected text after the value", rest);
}

bool JsonReader::Mismatch(std::string_view expected)
{
    const JsonKind got = Peek();
    return Mismatch(expected, KindName(got));
}

bool JsonReader::Mismatch(std::string_view expected, std::string_view detail)
{
    // Skipping comes first, so malformed text throws before it is counted or logged as a mismatch.
    Skip();
    return Reject(expected, detail);
}

bool JsonReader::Reject(std::string_view expected, std::string_view detail)
{
    // Counts each time but logs once: the same misfit in 1000 records adds 1000 here and one line
    // to the log.
    ++_mismatchCount;
    // The key holds addresses, not contents, so equal names stored in two places count as
    // different. With no context set both are null and share one entry.
    const std::pair key{_context.record.data(), _context.member.data()};
    if (std::find(_logged.begin(), _logged.end(), key) != _logged.end())
        return false;
    _logged.push_back(key);
    std::string message = "Unable to read ";
    if (!_context.member.empty())
        message.append("member '").append(_context.member).append("' of ");
    message.append(_context.record.empty() ? "the value" : _context.record);
    message.append(": expected ").append(expected).append(", got ").append(detail);
    Logging::Vessik::LogError(message, LogChannel);
    return false;
}

} // namespace Orvane::Json
