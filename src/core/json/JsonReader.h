#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/core/json/JsonException.h"

namespace Orvane::Json {

enum class JsonKind { Null, Bool, Number, String, Object, Array };

std::string_view KindName(JsonKind kind);

// Pull reader over one JSON text; it never builds a document. Strings without escapes are
// returned as views into the text, so reading a record allocates only for its own members.
// Malformed text throws JsonException.
class JsonReader {
public:
    static constexpr int MaxDepth = 256;

    explicit JsonReader(std::string_view text) : _text(text) { }

    JsonKind Peek();
    void ReadNull();
    bool ReadBool();
    // The number as written in the text ("-12", "1.5e3").
    std::string_view ReadNumberText();
    // Decoded; valid until the next string is read.
    std::string_view ReadString();

    void BeginObject();
    // False once the closing brace is consumed. The name stays valid while the member's value
    // is read.
    bool NextMember(std::string_view& name);
    void BeginArray();
    // False once the closing bracket is consumed.
    bool NextElement();

    void Skip();
    // The raw text of the next value, which is skipped.
    std::string_view SkipRaw();
    // Throws unless only white space is left.
    void ExpectEnd();
    bool AtEnd();

    // The member being read, for messages about it.
    struct Context {
        std::string_view record;
        std::string_view member;
    };
    Context SetContext(Context context) { return std::exchange(_context, context); }

    // Skips a value whose kind does not fit the member and logs it once per member and text.
    // Always false, so converters can `return reader.Mismatch(...)`.
    bool Mismatch(std::string_view expected);
    bool Mismatch(std::string_view expected, std::string_view detail);
    // The same for a value the converter has already read.
    bool Reject(std::string_view expected, std::string_view detail);
    bool NextStringIsEmpty();
    std::size_t MismatchCount() const { return _mismatchCount; }

private:
    [[noreturn]] void Fail(std::string_view what) const;
    void SkipWhitespace();
    char Current() const { return _pos < _text.size() ? _text[_pos] : '\0'; }
    void ExpectLiteral(std::string_view literal);
    std::string_view ReadStringInto(std::string& scratch);
    void Enter();
    void Begin(char bracket, const char* expected);
    bool Continue(char closing, const char* expected);

    std::string_view _text;
    std::size_t _pos = 0;
    int _depth = 0;
    bool _afterValue = false;
    std::string _scratch;
    std::string _nameScratch;
    Context _context;
    std::size_t _mismatchCount = 0;
    std::vector<std::pair<const char*, const char*>> _logged;
};

} // namespace Orvane::Json
