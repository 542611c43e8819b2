#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "src/core/json/JsonException.h"

namespace Orvane::Json {

enum class JsonKind { Null, Bool, Number, String, Object, Array };

std::string_view KindName(JsonKind kind);

// A number as simdjson reads it, with its text.
struct JsonNumber {
    enum class Form {
        Signed, // a whole number that fits std::int64_t
        Unsigned, // a whole number that fits std::uint64_t only
        Floating, // written with a fraction or an exponent
        BigInteger, // a whole number beyond 64 bits; floatingValue is the nearest double
        OutOfRange // beyond what a double holds ("1e400", "1e-400")
    };
    Form form = Form::Signed;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    double floatingValue = 0;
    std::string_view text;
};

// Reads one JSON text through simdjson's On-Demand parser, one value at a time: the value in
// hand is looked at (Peek), read, iterated or skipped. Every part of the text is checked,
// skipped parts too, so malformed text throws JsonException wherever it is. Strings are views
// into the parser's buffers and stay valid while the reader lives; reading a record allocates
// only for its own members. The parser and its padded copy of the text are kept per thread.
class JsonReader {
public:
    static constexpr int MaxDepth = 256;

    explicit JsonReader(std::string_view text);
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    // True when the text holds nothing but white space; there is no value to read then.
    bool Empty() const { return _cursor == nullptr; }

    // The kind of the value in hand.
    JsonKind Peek() const
    {
        if (!_cursor)
            FailAtEnd();
        return _kind;
    }
    void ReadNull();
    bool ReadBool();
    JsonNumber ReadNumber();
    // The number as written in the text ("-12", "1.5e3").
    std::string_view ReadNumberText() { return ReadNumber().text; }
    std::string_view ReadString();
    bool NextStringIsEmpty();

    // Calls onMember(name) with each member's value in hand; a value the callback leaves
    // unread is skipped. The name stays valid while the reader lives.
    template <typename F>
    void ForEachMember(F&& onMember)
    {
        IterateObject(&onMember, [](void* callback, std::string_view name) { (*static_cast<F*>(callback))(name); });
    }
    // Calls onElement() with each element in hand, as ForEachMember.
    template <typename F>
    void ForEachElement(F&& onElement)
    {
        IterateArray(&onElement, [](void* callback) { (*static_cast<F*>(callback))(); });
    }

    void Skip();
    // The raw text of the value in hand, which is skipped.
    std::string_view SkipRaw();
    // After the top value: throws unless only white space is left.
    void ExpectEnd();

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
    std::size_t MismatchCount() const { return _mismatchCount; }

private:
    struct Workspace;
    struct Cursor;
    class CursorScope;
    using MemberCallback = void (*)(void*, std::string_view);
    using ElementCallback = void (*)(void*);

    static Workspace* Acquire(std::size_t textSize);
    static void Release(Workspace* workspace);
    // Copies the text into the parser's buffer and puts its value in hand; a simdjson error
    // code on failure.
    int Start(std::string_view text);
    void IterateObject(void* callback, MemberCallback onMember);
    void IterateArray(void* callback, ElementCallback onElement);
    Cursor& Current();
    JsonKind KindOf(Cursor& cursor) const;
    [[noreturn]] void FailAtEnd() const;
    [[noreturn]] void Fail(std::string_view what, const char* at = nullptr) const;
    [[noreturn]] void Fail(int error) const;
    std::string_view DecodeLeniently(const char* quoted);
    std::string_view MemberName(void* field);

    Workspace* _workspace;
    // The text inside the parser's copy, once it is being read; positions count from it.
    const char* _text = nullptr;
    Cursor* _cursor = nullptr;
    JsonKind _kind = JsonKind::Null;
    int _depth = 0;
    Context _context;
    std::size_t _mismatchCount = 0;
    std::vector<std::pair<const char*, const char*>> _logged;
};

} // namespace Orvane::Json
