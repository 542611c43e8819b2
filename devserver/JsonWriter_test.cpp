/*
 * Checks that JsonWriter gives the same bytes as nlohmann's dump() and refuses calls that would
 * break the document. WriteTree replays a finished json value through the writer, so the first
 * test can compare both texts for whole documents. The other tests call the writer directly, for
 * raw text, misplaced calls and sibling objects.
 */
#include "devserver/JsonWriter.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace Quillora::DevServer {
namespace {

using nlohmann::json;

// Writes a document through the writer, member by member.
void WriteTree(JsonWriter& out, const json& value)
{
    switch (value.type()) {
    case json::value_t::object:
        out.BeginObject();
        // json keeps its members sorted by key, so this loop meets the writer's demand for
        // ascending keys whatever order a case was written in.
        for (const auto& [key, member] : value.items()) {
            out.Key(key);
            WriteTree(out, member);
        }
        out.EndObject();
        break;
    case json::value_t::array:
        out.BeginArray();
        for (const auto& item : value)
            WriteTree(out, item);
        out.EndArray();
        break;
    case json::value_t::string:
        out.String(value.get_ref<const std::string&>());
        break;
    case json::value_t::boolean:
        out.Bool(value.get<bool>());
        break;
    case json::value_t::null:
        out.Null();
        break;
    default:
        // Takes numbers as int64_t, so cases must hold integers within that range; a fraction
        // would be cut off.
        out.Int(value.get<int64_t>());
    }
}

TEST(JsonWriter, WritesTheBytesADocumentTreeDumps)
{
    std::string controls;
    for (char c = 1; c < 0x20; ++c)
        controls += c;
    // The "media" case covers byte order: "1078w" sorts before "539w" because '1' is less than
    // '5', digits come before letters, and "media" before the longer "media_count".
    const json cases[] = {
        json::object(),
        json::array(),
        json{{"a", json::array()}, {"b", json::object()}, {"c", nullptr}},
        json{{"media", 1}, {"media_count", 2}, {"media_exists", true}, {"1078w", "x"}, {"539w", "y"}},
        json::array({1, -1, 0, INT64_MAX, INT64_MIN, false, true, nullptr, json::array({json::array()})}),
        json{{"text", "quote \" backslash \\ slash / tab \t newline \n"}},
        json{{"controls", controls}, {"del", "\x7f"}, {"utf8", "Español 日本 \xF0\x9F\x98\x80"}},
        json{{"key \"with\" escapes\n", {{"nested", {{"deeper", json::array({"a", {{"b", 1}}})}}}}}},
        json("a bare string"),
        json(42),
    };
    for (const json& document : cases) {
        std::string text;
        JsonWriter out(text);
        WriteTree(out, document);
        EXPECT_EQ(text, document.dump());
    }
}

TEST(JsonWriter, AppendsItemsAndKeptTextAfterCommas)
{
    // Text already in the string must stay in front and must not lead to a comma.
    std::string text = "prefix:";
    JsonWriter out(text);
    out.BeginArray();
    out.Json(json{{"b", 2}, {"a", 1}});
    out.RawValue() += "{\"kept\":true}";
    out.Int(3);
    out.EndArray();
    EXPECT_EQ(text, R"(prefix:[{"a":1,"b":2},{"kept":true},3])");
}

TEST(JsonWriter, RefusesKeysOutOfOrderAndMisplacedCalls)
{
    struct Case {
        const char* name;
        void (*write)(JsonWriter&);
    };
    const Case cases[] = {
        {"descending key", [](JsonWriter& out) { out.BeginObject().Key("b").Int(1).Key("a"); }},
        {"repeated key", [](JsonWriter& out) { out.BeginObject().Key("id").Int(1).Key("id"); }},
        {"longer key first", [](JsonWriter& out) { out.BeginObject().Key("media_count").Int(1).Key("media"); }},
        {"value without key", [](JsonWriter& out) { out.BeginObject().Int(1); }},
        {"key in an array", [](JsonWriter& out) { out.BeginArray().Key("a"); }},
        {"wrong bracket", [](JsonWriter& out) { out.BeginArray().EndObject(); }},
        {"key without value", [](JsonWriter& out) { out.BeginObject().Key("a").EndObject(); }},
    };
    // Each case gets its own writer and string, as a throw leaves the document half written. In
    // "key without value" the bracket fits, and the pending key alone makes EndObject throw.
    for (const Case& c : cases) {
        std::string text;
        JsonWriter out(text);
        EXPECT_THROW(c.write(out), std::logic_error) << c.name;
    }
    // Keys of sibling objects are independent.
    std::string text;
    JsonWriter out(text);
    // Both objects use the same level in turn, so "a" after "z" passes only because opening the
    // second one forgets the earlier key.
    out.BeginArray().BeginObject().Key("z").Int(1).EndObject().BeginObject().Key("a").Int(2).EndObject().EndArray();
    EXPECT_EQ(text, R"([{"z":1},{"a":2}])");
}

} // namespace
} // namespace Quillora::DevServer
