#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane::Json {

// Appends compact JSON to a caller's string; commas are placed by the writer.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : _out(out) { }

    void BeginObject();
    void EndObject();
    void Name(std::string_view name);
    // A name that IsPlain, written without being looked at again.
    void PlainName(std::string_view name);
    void BeginArray();
    void EndArray();

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    // Shortest text that reads back to the same value; whole numbers keep a ".0" and
    // non-finite values are written as null.
    void Double(double value);
    void Float(float value);
    void String(std::string_view value);
    // Already valid JSON, copied as it is.
    void Raw(std::string_view json);

    std::string& Output() { return _out; }

    // Whether the text goes between quotes as it is, without an escape.
    static constexpr bool IsPlain(std::string_view text)
    {
        for (const char c : text) {
            if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\')
                return false;
        }
        return true;
    }

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);

    std::string& _out;
    bool _needComma = false;
};

} // namespace Orvane::Json
