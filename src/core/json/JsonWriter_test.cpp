#include "src/core/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

namespace Orvane::Json {
namespace {

std::string Written(const std::string& text)
{
    std::string out;
    JsonWriter(out).String(text);
    return out;
}

// Texts are scanned for escapes eight bytes at a time: every character that needs one is put
// at every place of texts around that block size, next to UTF-8 and to bytes that differ from
// it by one bit (which a wrong bit trick would take for it).
TEST(JsonWriterTest, EveryCharacterThatNeedsAnEscapeIsFoundWhereverItStands)
{
    const std::string specials[] = {"\"", "\\", "\n", "\r", "\t", "\b", "\f", std::string(1, '\0'), "\x01", "\x1F"};
    const std::string neighbours[] = {"a", "#", "]", " ", "\x7F", "\xC3\xA9"};
    for (const auto& special : specials) {
        for (const auto& neighbour : neighbours) {
            for (std::size_t length = 1; length <= 19; ++length) {
                for (std::size_t at = 0; at < length; ++at) {
                    std::string text;
                    for (std::size_t i = 0; i < length; ++i)
                        text += i == at ? special : neighbour;
                    EXPECT_EQ(Written(text), nlohmann::json(text).dump())
                        << "special " << static_cast<int>(special[0]) << " at " << at << " of " << length;
                }
            }
        }
    }
}

TEST(JsonWriterTest, PlainNamesAreTheOnesWrittenWithoutEscapes)
{
    EXPECT_TRUE(JsonWriter::IsPlain("episodeStartedAccumulated"));
    EXPECT_TRUE(JsonWriter::IsPlain("caf\xC3\xA9 x"));
    for (const char* name : {"a\"b", "a\\b", "a\nb", "\x1F"})
        EXPECT_FALSE(JsonWriter::IsPlain(name)) << name;
    std::string out;
    JsonWriter writer(out);
    writer.BeginObject();
    writer.PlainName("a");
    writer.Int(1);
    writer.PlainName("b");
    writer.Int(2);
    writer.EndObject();
    EXPECT_EQ(out, R"({"a":1,"b":2})");
}

} // namespace
} // namespace Orvane::Json
