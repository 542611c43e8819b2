#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Quillora::DevServer {

// Compact JSON text written straight into a string, byte for byte as nlohmann's dump() writes
// the same document: no blanks, object keys in ascending byte order (checked, since a document
// tree sorts them), strings escaped alike. The hot answers need no document tree.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : _out(out) { }

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // Throws std::logic_error when `key` does not sort after the object's previous key.
    JsonWriter& Key(std::string_view key);

    JsonWriter& String(std::string_view text);
    JsonWriter& Int(int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    JsonWriter& Json(const nlohmann::json& value);

    // The output, positioned where the next value goes: for values written by the caller
    // (or later, into a kept text).
    std::string& RawValue();

    static void AppendEscaped(std::string& out, std::string_view text);

private:
    void BeforeValue();
    JsonWriter& Open(char bracket, bool array);
    JsonWriter& Close(char bracket);

    struct Level {
        bool array = false;
        bool empty = true;
        std::string lastKey;
    };
    std::string& _out;
    std::array<Level, 16> _levels;
    size_t _depth = 0;
    bool _afterKey = false;
};

} // namespace Quillora::DevServer
