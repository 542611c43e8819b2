/*
 * Checks how JSON texts load into small records through JsonMapper and JsonReader. Numbers, Named
 * and Chain list their members in JsonFields, while Wrapped has a converter written out below. The
 * tests read texts into these records and compare the members, or expect a JsonException. The last
 * two open a reader while another is at work, on the same thread and on several, where parsers and
 * buffers could get mixed up.
 */
#include "src/core/json/JsonMapper.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace Orvane::Json {
namespace {

// None of the defaults is 0, so a member that was left alone can be told from one that read as
// zero: "-0.0" must turn id from -1 into 0.
struct Numbers {
    int id = -1;
    std::int64_t views = -1;
    std::uint64_t size = 7;
    double rating = 0.5;
    float scale = 1.0f;

    static constexpr auto JsonFields()
    {
        return Fields(Field(&Numbers::id, "id"), Field(&Numbers::views, "views"), Field(&Numbers::size, "size"),
                      Field(&Numbers::rating, "rating"), Field(&Numbers::scale, "scale"));
    }
};

// NOLINTNEXTLINE(bugprone-exception-escape): a test record; a throwing json member is fine here.
struct Named {
    int id = 0;
    std::string name;
    std::map<std::string, std::string> urls;
    nlohmann::json extra;

    static constexpr auto JsonFields()
    {
        return Fields(Field(&Named::id, "id"), Field(&Named::name, "name"), Field(&Named::urls, "urls"),
                      Field(&Named::extra, "extra"));
    }
};

// Uses a JsonReader directly to get at its mismatch count. ReadValue must return true even when a
// member does not fit: the misfit is counted and the record still loads.
Numbers ReadNumbers(const std::string& text, std::size_t& mismatches)
{
    JsonReader reader(text);
    Numbers numbers;
    EXPECT_TRUE(ReadValue(reader, numbers)) << text;
    reader.ExpectEnd();
    mismatches = reader.MismatchCount();
    return numbers;
}

TEST(JsonReaderTest, NumbersThatDoNotFitTheirMemberKeepTheDefault)
{
    constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
    const Numbers defaults;
    struct Case {
        const char* member;
        const char* value;
        bool fits;
        long double expected; // the member's value when it fits (exact for every 64-bit integer)
    };
    // The borders are exact: 2147483648 is one more than int holds, 9.2233720368547758e18 reads as
    // 2^63, one beyond int64, and 1.8446744073709552e19 as 2^64, one beyond uint64. 12.0 and 1e3
    // fit an int because their value is whole.
    const Case cases[] = {
        {"id", "1e20", false, 0},
        {"id", "1e30", false, 0},
        {"id", "4.5", false, 0},
        {"id", "2147483648", false, 0},
        {"id", "-2147483648", true, -2147483648.0L},
        {"id", "12.0", true, 12},
        {"id", "1e3", true, 1000},
        {"id", "-0.0", true, 0},
        {"id", "1e-400", false, 0},
        {"id", "\"1e30\"", false, 0},
        {"id", "\"nan\"", false, 0},
        {"id", "\"inf\"", false, 0},
        {"id", "\"-7\"", true, -7},
        {"views", "1e20", false, 0},
        {"views", "9223372036854775808", false, 0},
        {"views", "-9223372036854775809", false, 0},
        {"views", "9.2233720368547758e18", false, 0},
        {"views", "-9223372036854775808", true, static_cast<long double>(int64Min)},
        {"views", "123456789012345678901234567890", false, 0},
        {"size", "-1", false, 0},
        {"size", "18446744073709551615", true, 18446744073709551615.0L},
        {"size", "1.8446744073709552e19", false, 0},
        {"rating", "1e400", false, 0},
        {"rating", "-1e400", false, 0},
        {"rating", "1e-400", false, 0},
        {"rating", "123456789012345678901234567890", true, 1.2345678901234568e29L},
        {"rating", "-9223372036854775809", true, -9223372036854775809.0L},
        {"rating", "18446744073709551615", true, 18446744073709551615.0L},
        {"scale", "1e39", false, 0},
        {"scale", "3.4028235e38", true, FLT_MAX},
        {"scale", "0.1", true, 0.1f},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({")") + c.member + R"(": )" + c.value + "}";
        std::size_t mismatches = 0;
        const Numbers read = ReadNumbers(text, mismatches);
        EXPECT_EQ(mismatches, c.fits ? 0u : 1u) << text;
        const std::string member = c.member;
        // Every other member, and this one when it does not fit, keeps its default.
        const auto expect = [&](const std::string& name, auto value, auto fallback) {
            using T = decltype(value);
            // The expected value is cast to the member's type first, so a float is compared with
            // the float nearest 0.1. EXPECT_DOUBLE_EQ then allows 4 ULPs of a double, far less
            // than the gap between neighbouring floats.
            if (name == member && c.fits && std::is_floating_point_v<T>)
                EXPECT_DOUBLE_EQ(static_cast<double>(value), static_cast<double>(static_cast<T>(c.expected))) << text;
            else if (name == member && c.fits)
                EXPECT_EQ(value, static_cast<T>(c.expected)) << text;
            else
                EXPECT_EQ(value, fallback) << text;
        };
        expect("id", read.id, defaults.id);
        expect("views", read.views, defaults.views);
        expect("size", read.size, defaults.size);
        expect("rating", read.rating, defaults.rating);
        expect("scale", read.scale, defaults.scale);
    }
}

// The reader copies a text between brackets, which the last cases probe: "]" becomes "[]]" with no
// element, and in `[{"id": 1}` the added bracket closes the inner array and leaves the outer one
// open. Both must still throw.
TEST(JsonReaderTest, ValuesThatAreSkippedAreCheckedToo)
{
    // The broken part sits in a member the record does not declare, in a member of the wrong
    // kind, or after the value.
    const char* texts[] = {
        R"({"x": tru, "id": 1})",
        R"({"x": nul})",
        R"({"x": [1 2]})",
        R"({"x": [1,]})",
        R"({"x": {"a" 1}})",
        R"({"x": {"a": 1,}})",
        R"({"x": {1: 2}})",
        R"({"x": "\q"})",
        R"({"x": "\u12G4"})",
        R"({"x": 01})",
        R"({"x": -})",
        R"({"x": 1.})",
        R"({"x": [})",
        R"({"x": {"\q": 1}})",
        R"({"name": {"a": fals}})",
        R"({"urls": [1, 2 3]})",
        R"({"id": [{"a": 1}, {"b" 2}]})",
        R"({"id": 1} {"id": 2})",
        R"({"id": 1}])",
        R"({"id": 1},)",
        R"([{"id": 1})",
        "]",
    };
    for (const char* text : texts) {
        EXPECT_THROW(JsonMapper::FromJson<Named>(text), JsonException) << text;
        EXPECT_THROW(JsonMapper::FromJson<std::vector<Named>>(text), JsonException) << text;
    }
}

struct Chain {
    int id = 0;
    std::shared_ptr<Chain> next;
    static constexpr auto JsonFields() { return Fields(Field(&Chain::id, "id"), Field(&Chain::next, "next")); }
};

// A depth of 2 gives {"id": 1, "next": {"id": 1, "next": null}}: each level opens an object and
// the braces are closed together at the end.
std::string ChainText(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"id": 1, "next": )";
    text += "null";
    text.append(static_cast<std::size_t>(depth), '}');
    return text;
}

// The reader tests the depth on entering a member: the 256th object enters its members at depth
// 255 and passes, while a 257th would enter at 256 and throw. The long chain must end in an
// exception, not in a stack overflow.
TEST(JsonReaderTest, RecordsThatNestThemselvesStopAtTheDepthLimit)
{
    const auto chain = JsonMapper::FromJson<Chain>(ChainText(JsonReader::MaxDepth));
    int depth = 0;
    for (const Chain* link = &chain; link; link = link->next.get())
        ++depth;
    EXPECT_EQ(depth, JsonReader::MaxDepth);
    EXPECT_THROW(JsonMapper::FromJson<Chain>(ChainText(100000)), JsonException);
}

TEST(JsonReaderTest, ErrorNamesWhereTheTextBreaks)
{
    try {
        (void)JsonMapper::FromJson<Named>(R"({"id": 1, "x": [1 2]})");
        FAIL() << "no exception";
    } catch (const JsonException& exception) {
        EXPECT_NE(std::string(exception.what()).find("Invalid JSON at position "), std::string::npos)
            << exception.what();
    }
}

TEST(JsonReaderTest, EscapesInNamesAndTextsAreDecoded)
{
    const auto named = JsonMapper::FromJson<Named>(
        R"({"\u0069d": 5, "n\u0061me": "a\"b\\c\/d\b\f\n\r\t\u00e9\ud83d\ude00",
            "urls": {"k\u00e9y": "v", "plain": "\u0000"}})");
    EXPECT_EQ(named.id, 5);
    EXPECT_EQ(named.name, "a\"b\\c/d\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(named.urls.at("k\xC3\xA9y"), "v");
    // Built by count because a literal "\0" would be taken as an empty C string.
    EXPECT_EQ(named.urls.at("plain"), std::string(1, '\0'));
}

TEST(JsonReaderTest, SurrogateWithoutItsPartnerBecomesAReplacementCharacter)
{
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* escaped;
        std::string decoded;
    };
    const Case cases[] = {
        {R"(a\ud800b)", "a" + replacement + "b"}, {R"(\udc00)", replacement},
        {R"(\ud800\u0041)", replacement + "A"},   {R"(\ud800\ud800)", replacement + replacement},
        {R"(x\ud800)", "x" + replacement},
    };
    // Each escape is tried as a value and as a member name, which the reader decodes in ReadString
    // and MemberName. The id behind them shows that reading goes on at the right place.
    for (const Case& c : cases) {
        const std::string text =
            std::string(R"({"name": ")") + c.escaped + R"(", "urls": {")" + c.escaped + R"(": "v"}, "id": 3})";
        const auto named = JsonMapper::FromJson<Named>(text);
        EXPECT_EQ(named.name, c.decoded) << text;
        EXPECT_EQ(named.urls.count(c.decoded), 1u) << text;
        EXPECT_EQ(named.id, 3) << text;
    }
}

TEST(JsonReaderTest, BytesThatAreNotUtf8ReadAsReplacementCharacters)
{
    // Our writer keeps such bytes as they are, so saved records holding them must load again;
    // each byte that starts no valid sequence becomes one U+FFFD.
    Named saved;
    saved.id = 4;
    // The literal is split because a hex escape takes every hex digit that follows, and b is one.
    saved.name = "a\xff"
                 "b\xC3";
    // E2 82 starts a three-byte sequence that is cut short and gives two replacement characters,
    // one for each byte; the lone 80 gives one.
    saved.urls = {{"k\xE2\x82", "v\x80"}};
    const auto read = JsonMapper::FromJson<Named>(JsonMapper::ToJson(saved));
    EXPECT_EQ(read.id, 4);
    EXPECT_EQ(read.name, "a\xEF\xBF\xBD"
                         "b\xEF\xBF\xBD");
    EXPECT_EQ(read.urls, (std::map<std::string, std::string>{{"k\xEF\xBF\xBD\xEF\xBF\xBD", "v\xEF\xBF\xBD"}}));
}

TEST(JsonReaderTest, FreeFormMembersKeepTheirText)
{
    struct Case {
        const char* value;
        nlohmann::json expected;
    };
    // In nlohmann's initializer lists, a list of pairs that each begin with a string becomes an
    // object and other lists become arrays, so {1, {{"b", nullptr}}} is an array holding 1 and an
    // object.
    const Case cases[] = {
        {R"({"a": [1, {"b": null}], "c": "\u00e9"})", {{"a", {1, {{"b", nullptr}}}}, {"c", "\xC3\xA9"}}},
        {"[ ]", nlohmann::json::array()},
        {R"("t\"x")", "t\"x"},
        {"-1.5e3", -1500.0},
        {"true", true},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"extra": )") + c.value + " \n , \"id\": 2}";
        const auto named = JsonMapper::FromJson<Named>(text);
        EXPECT_EQ(named.extra, c.expected) << text;
        EXPECT_EQ(named.id, 2) << text;
    }
}

// JSON inside a JSON string, read while the outer text is being read.
struct Wrapped {
    Named inner;
};

} // namespace

// Stands outside the unnamed namespace, as a template cannot be specialised from a namespace
// nested in its own.
template <>
struct JsonConverter<Wrapped> {
    static bool Read(JsonReader& reader, Wrapped& value)
    {
        if (reader.Peek() != JsonKind::String)
            return reader.Mismatch("string");
        // The view from ReadString points into the outer reader's buffers while the inner text is
        // parsed on the same thread. It stays good because a reader opened meanwhile gets a
        // workspace of its own.
        value.inner = JsonMapper::FromJson<Named>(reader.ReadString());
        return true;
    }
    static void Write(JsonWriter& writer, const Wrapped& value) { writer.String(JsonMapper::ToJson(value.inner)); }
};

namespace {

TEST(JsonReaderTest, ATextReadWhileAnotherIsBeingReadLeavesBothIntact)
{
    const auto values = JsonMapper::FromJson<std::map<std::string, Wrapped>>(
        R"({"first": "{\"id\": 1, \"name\": \"one\"}", "second": "{\"id\": 2, \"name\": \"two\"}"})");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values.at("first").inner.name, "one");
    EXPECT_EQ(values.at("second").inner.id, 2);
}

TEST(JsonReaderTest, LargeTextsAndTextsOnSeveralThreadsReadTheSame)
{
    std::vector<Named> many(12000);
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i].id = static_cast<int>(i);
        many[i].name = "name " + std::to_string(i);
    }
    const std::string large = JsonMapper::ToJson(many);
    // Beyond what a thread keeps its parser for.
    ASSERT_GT(large.size(), 512u * 1024);
    const auto check = [&large](std::size_t& good) {
        // A small text after the large one and the large one again: the thread's parser is reused.
        for (int round = 0; round < 2; ++round) {
            const auto read = JsonMapper::FromJson<std::vector<Named>>(large);
            // Adds 1 for a good read: two rounds of two reads give the 4 expected of each thread.
            good += read.size() == 12000 && read[11999].name == "name 11999";
            good += JsonMapper::FromJson<Named>(R"({"name": "small"})").name == "small";
        }
    };
    // One counter per thread, compared after both joins, so no lock is needed; the large text is
    // shared but only read.
    std::size_t results[3] = {};
    std::thread first(check, std::ref(results[0]));
    std::thread second(check, std::ref(results[1]));
    check(results[2]);
    first.join();
    second.join();
    for (std::size_t good : results)
        EXPECT_EQ(good, 4u);
}

} // namespace
} // namespace Orvane::Json
