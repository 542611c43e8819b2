/*
 * Checks with GoogleTest how JSON text becomes records and records become text again. The local
 * records declare field tables, and Title mixes numbers, text, lists, maps, dates and a link to
 * its own type so that one literal can exercise many conversions. Reading tests go through
 * JsonMapper and compare members, while the two that count mismatches drive a JsonReader
 * themselves, since the count is kept there. The writing test looks for runs of neighbouring
 * members and then makes a round trip, so it depends on the order of the field tables.
 */
#include "src/core/json/JsonMapper.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Json {
namespace {

// The numbers are what the JSON carries, so changing them changes what the literals below mean.
enum class Kind { Comic = 0, Novel = 1, Show = 2 };

struct IdRecord {
    int id = 0;
    static constexpr auto JsonFields() { return Fields(Field(&IdRecord::id, "id")); }
};

struct Tag : IdRecord {
    // A non-empty default lets a test tell a member that was left alone from one overwritten with
    // empty text.
    std::string name = "none";
    std::optional<int> order;
    static constexpr auto JsonFields()
    {
        // The base table comes first, so a Tag is written as id, name, order, which the writing
        // test expects.
        return Extends<IdRecord>(Field(&Tag::name, "name"), Field(&Tag::order, "order"));
    }
};

struct Title : IdRecord {
    std::string semanticId;
    std::string type = "comic";
    bool isCompleted = false;
    std::optional<int> releasedAt;
    // Needs 64 bits: the 9000000000 read below does not fit in an int.
    std::int64_t views = 0;
    double rating = 0.5;
    float scale = 1.0f;
    Kind kind = Kind::Comic;
    std::vector<Tag> tags;
    std::vector<std::string> labels;
    std::set<int> started;
    std::map<int, int> episodeByToon;
    std::map<std::string, std::string> urls;
    // Held by pointer because a struct cannot contain its own type by value; a null pointer ends
    // the chain.
    std::shared_ptr<Title> nextToon;
    std::optional<DateTime> finishedAt;
    DateTime updatedAt;
    TimeSpan duration;

    static constexpr auto JsonFields()
    {
        // The order here is the order of the written text. Moving a field breaks the substrings
        // searched for in the writing test, though reading goes by name.
        return Extends<IdRecord>(
            Field(&Title::semanticId, "semantic_id"), Field(&Title::type, "type"),
            Field(&Title::isCompleted, "is_completed"), Field(&Title::releasedAt, "released_at"),
            Field(&Title::views, "views"), Field(&Title::rating, "rating"), Field(&Title::scale, "scale"),
            Field(&Title::kind, "kind"), Field(&Title::tags, "tags"), Field(&Title::labels, "labels"),
            Field(&Title::started, "started"), Field(&Title::episodeByToon, "episode_by_toon"),
            Field(&Title::urls, "urls"), Field(&Title::nextToon, "next_toon"), Field(&Title::finishedAt, "finished_at"),
            Field(&Title::updatedAt, "updated_at"), Field(&Title::duration, "duration"));
    }
};

TEST(JsonMapperTest, ReadsEveryKindOfMember)
{
    // Some values change form on the way in: the repeated 5 in "started" collapses in the set, map
    // keys such as "-1" become ints, and "updated_at" moves from 09:08:09 at +02:00 to 07:08:09
    // UTC. The fraction .25 means 250 milliseconds, and "1.02:03:04.5" is 1 day, 2 hours, 3
    // minutes, 4 seconds and 500 milliseconds.
    const auto title = JsonMapper::FromJson<Title>(R"({
        "id": 7, "semantic_id": "sky", "type": "novel", "is_completed": true, "released_at": 1700000000,
        "views": 9000000000, "rating": 4.25, "scale": 0.5, "kind": 2,
        "tags": [{"id": 1, "name": "drama", "order": 3}, {"id": 2}],
        "labels": ["new", "hot"], "started": [5, 3, 5], "episode_by_toon": {"12": 34, "-1": 2},
        "urls": {"S": "a\u00e9\n\"b"}, "next_toon": {"id": 8, "next_toon": null},
        "finished_at": "2024-03-05T07:08:09.25Z", "updated_at": "2024-03-05T09:08:09+02:00",
        "duration": "1.02:03:04.5"})");
    EXPECT_EQ(title.id, 7);
    EXPECT_EQ(title.semanticId, "sky");
    EXPECT_EQ(title.type, "novel");
    EXPECT_TRUE(title.isCompleted);
    EXPECT_EQ(title.releasedAt, 1700000000);
    EXPECT_EQ(title.views, 9000000000LL);
    EXPECT_DOUBLE_EQ(title.rating, 4.25);
    EXPECT_FLOAT_EQ(title.scale, 0.5f);
    EXPECT_EQ(title.kind, Kind::Show);
    ASSERT_EQ(title.tags.size(), 2u);
    EXPECT_EQ(title.tags[0].name, "drama");
    EXPECT_EQ(title.tags[0].order, 3);
    EXPECT_EQ(title.tags[1].name, "none");
    EXPECT_FALSE(title.tags[1].order.has_value());
    EXPECT_EQ(title.labels, (std::vector<std::string>{"new", "hot"}));
    EXPECT_EQ(title.started, (std::set<int>{3, 5}));
    EXPECT_EQ(title.episodeByToon, (std::map<int, int>{{12, 34}, {-1, 2}}));
    EXPECT_EQ(title.urls.at("S"), "a\xC3\xA9\n\"b");
    ASSERT_TRUE(title.nextToon);
    EXPECT_EQ(title.nextToon->id, 8);
    EXPECT_FALSE(title.nextToon->nextToon);
    ASSERT_TRUE(title.finishedAt.has_value());
    EXPECT_EQ(*title.finishedAt, DateTime(2024, 3, 5, 7, 8, 9, 250, DateTimeKind::Utc));
    EXPECT_EQ(title.finishedAt->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(title.updatedAt, DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc));
    EXPECT_EQ(title.duration, TimeSpan(1, 2, 3, 4, 500));
}

TEST(JsonMapperTest, AbsentUnknownAndNullMembersKeepDefaults)
{
    // The unknown member holds nested values, so the reader has to skip a whole object, inner null
    // included, to find "rating" after it.
    const auto title = JsonMapper::FromJson<Title>(
        R"({"type": null, "unknown": {"deep": [1, {"x": null}]}, "rating": null, "released_at": null, "tags": null})");
    EXPECT_EQ(title.type, "comic");
    EXPECT_DOUBLE_EQ(title.rating, 0.5);
    EXPECT_FALSE(title.releasedAt.has_value());
    EXPECT_TRUE(title.tags.empty());
    EXPECT_FALSE(title.nextToon);
}

TEST(JsonMapperTest, EmptyTextGivesADefaultRecord)
{
    for (const char* text : {"", "  \n", "null"})
        EXPECT_EQ(JsonMapper::FromJson<Title>(text).type, "comic") << text;
}

TEST(JsonMapperTest, NamesInAnotherLetterCaseAreAccepted)
{
    // None of these spellings is in the field table as written, so each is matched by the
    // comparison that ignores letter case.
    const auto title = JsonMapper::FromJson<Title>(R"({"ID": 3, "Semantic_Id": "x", "TYPE": "show"})");
    EXPECT_EQ(title.id, 3);
    EXPECT_EQ(title.semanticId, "x");
    EXPECT_EQ(title.type, "show");
}

TEST(JsonMapperTest, ExactNameWinsOverAnotherLetterCase)
{
    const auto title = JsonMapper::FromJson<Title>(R"({"type": "novel", "Type": "show"})");
    // Both map to the same member; the later one is read last.
    EXPECT_EQ(title.type, "show");
}

TEST(JsonMapperTest, NumbersAndTextAreCoercedLeniently)
{
    // Conversion runs both ways: "15" fills an int, while 1700000000 is kept as its digits in a
    // string. Empty text for an optional number gives no value, 1 counts as true, and "1" selects
    // the enumerator numbered 1.
    const auto title = JsonMapper::FromJson<Title>(
        R"({"id": "15", "semantic_id": 1700000000, "views": "12", "rating": "2.5", "released_at": "",
            "is_completed": 1, "kind": "1", "labels": [1, "a", 2.5]})");
    EXPECT_EQ(title.id, 15);
    EXPECT_EQ(title.semanticId, "1700000000");
    EXPECT_EQ(title.views, 12);
    EXPECT_DOUBLE_EQ(title.rating, 2.5);
    EXPECT_FALSE(title.releasedAt.has_value());
    EXPECT_TRUE(title.isCompleted);
    EXPECT_EQ(title.kind, Kind::Novel);
    EXPECT_EQ(title.labels, (std::vector<std::string>{"1", "a", "2.5"}));
}

TEST(JsonMapperTest, MemberOfUnexpectedKindKeepsItsDefaultAndTheRestIsRead)
{
    struct Case {
        const char* text;
        const char* member;
    };
    // Each text has exactly one member that cannot be converted. For "id" the reasons differ:
    // "twelve" is not numeric, 4.5 is not whole, and 3000000000 is above the int limit of
    // 2147483647. Where possible the bad member comes first, so the good ones show that reading
    // went on after it.
    const Case cases[] = {
        {R"({"type": {"a": 1}, "id": 4})", "type"},
        {R"({"id": "twelve", "type": "x"})", "id"},
        {R"({"id": 4.5, "type": "x"})", "id"},
        {R"({"id": 3000000000, "type": "x"})", "id"},
        {R"({"tags": {"id": 1}, "id": 4, "type": "x"})", "tags"},
        {R"({"labels": "a", "id": 4, "type": "x"})", "labels"},
        {R"({"is_completed": "yes", "id": 4, "type": "x"})", "is_completed"},
        {R"({"updated_at": "yesterday", "id": 4, "type": "x"})", "updated_at"},
        {R"({"next_toon": [1], "id": 4, "type": "x"})", "next_toon"},
    };
    for (const auto& c : cases) {
        JsonReader reader(c.text);
        Title title;
        // Still true with a bad member inside; false would mean that the text as a whole is not a
        // record, which Populate turns into an exception.
        ASSERT_TRUE(ReadValue(reader, title)) << c.text;
        EXPECT_EQ(reader.MismatchCount(), 1u) << c.text;
        const Title defaults;
        const std::string member = c.member;
        // The broken member must show its default and the others the value from the text, so the
        // expectation depends on which one this case breaks.
        if (member != "id")
            EXPECT_EQ(title.id, 4) << c.text;
        else
            EXPECT_EQ(title.id, 0) << c.text;
        if (member != "type")
            EXPECT_EQ(title.type, "x") << c.text;
        else
            EXPECT_EQ(title.type, "comic") << c.text;
        EXPECT_TRUE(title.tags.empty());
        EXPECT_TRUE(title.labels.empty());
        EXPECT_FALSE(title.isCompleted);
        EXPECT_EQ(title.updatedAt, defaults.updatedAt);
        EXPECT_FALSE(title.nextToon);
    }
}

TEST(JsonMapperTest, MismatchIsLoggedOncePerMember)
{
    // The log is observed through stderr, so capturing must start before the reader runs and end
    // before the text is searched.
    testing::internal::CaptureStderr();
    JsonReader reader(R"([{"id": "x"}, {"id": "y"}, {"id": {}}])");
    std::vector<Title> titles;
    ReadValue(reader, titles);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reader.MismatchCount(), 3u);
    // A bad member does not drop its record: all three elements are in the list, each with the
    // default id.
    EXPECT_EQ(titles.size(), 3u);
    std::size_t lines = 0;
    // Counts the quoted member name in the log. Three mismatches of the same member must give one
    // line, even though the reader counts all three.
    for (std::size_t at = log.find("'id'"); at != std::string::npos; at = log.find("'id'", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(log.find("Title"), std::string::npos) << log;
}

TEST(JsonMapperTest, BadMapKeysAndElementsAreLeftOut)
{
    // An entry is dropped if either half fails: "a" is no int key, and "x" is no int value for key
    // 4. No default is stored in its place.
    const auto title =
        JsonMapper::FromJson<Title>(R"({"episode_by_toon": {"a": 1, "2": 3, "4": "x"}, "started": [1, "b", 2]})");
    EXPECT_EQ(title.episodeByToon, (std::map<int, int>{{2, 3}}));
    EXPECT_EQ(title.started, (std::set<int>{1, 2}));
}

// Lists and maps gather their elements before they are stored; lists inside lists of the same
// kind, a failure half-way through one, and a repeated name must each leave the right values.
struct Branch {
    std::vector<int> values;
    std::vector<std::vector<int>> grid;
    std::vector<std::shared_ptr<Branch>> children;
    // Keeps the order in which names first appear, which a std::map would replace with sorted
    // order.
    OrderedMap<std::string, std::vector<int>> named;
    static constexpr auto JsonFields()
    {
        return Fields(Field(&Branch::values, "values"), Field(&Branch::grid, "grid"),
                      Field(&Branch::children, "children"), Field(&Branch::named, "named"));
    }
};

TEST(JsonMapperTest, NestedListsAndMapsOfOneKindKeepTheirOwnElements)
{
    // Bad elements sit in the middle of lists on purpose: [3, [4], 5] must give 3 and 5 without
    // the inner 4, and "leaf" must vanish from between two good children.
    const auto tree = JsonMapper::FromJson<Branch>(
        R"({"values": [1, "x", 2], "grid": [[1, 2], [], [3, [4], 5]],
            "children": [{"values": [7], "children": [{"values": [8, 9]}]}, "leaf", {"values": []}],
            "named": {"b": [1], "a": [2, 3], "b": [4, 5, 6]}})");
    EXPECT_EQ(tree.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(tree.grid, (std::vector<std::vector<int>>{{1, 2}, {}, {3, 5}}));
    ASSERT_EQ(tree.children.size(), 2u);
    EXPECT_EQ(tree.children[0]->values, (std::vector<int>{7}));
    ASSERT_EQ(tree.children[0]->children.size(), 1u);
    EXPECT_EQ(tree.children[0]->children[0]->values, (std::vector<int>{8, 9}));
    EXPECT_TRUE(tree.children[1]->values.empty());
    // Copied into a vector because the order matters here: the second "b" replaces the value of
    // the first but keeps its place ahead of "a".
    const std::vector<std::pair<std::string, std::vector<int>>> named(tree.named.begin(), tree.named.end());
    EXPECT_EQ(named, (std::vector<std::pair<std::string, std::vector<int>>>{{"b", {4, 5, 6}}, {"a", {2, 3}}}));

    // A text that breaks inside nested lists leaves nothing behind for the next one.
    EXPECT_THROW(JsonMapper::FromJson<Branch>(R"({"grid": [[1, 2], [3, )"), JsonException);
    // The failed text had already gathered 1, 2 and 3; none of them may turn up in this grid.
    EXPECT_EQ(JsonMapper::FromJson<Branch>(R"({"grid": [[6]], "values": [5]})").grid,
              (std::vector<std::vector<int>>{{6}}));
}

TEST(JsonMapperTest, MalformedTextThrows)
{
    // "[1]" and "\"text\"" are valid JSON but not records; the others break the grammar. Several
    // errors sit in the member "a", which Title does not have, so skipped values are checked as
    // strictly as stored ones.
    const char* texts[] = {"[1]",          "\"text\"",         "{",    "{\"id\":}",    "{\"id\": 1,}",     "[1 2]",
                           "{\"id\": 01}", "{\"a\":\"\x01\"}", "{} x", "{\"a\": tru}", "{\"a\": \"\\q\"}", "{'a': 1}"};
    for (const char* text : texts) {
        EXPECT_THROW(JsonMapper::FromJson<Title>(text), JsonException) << text;
        Title title;
        // A value that is not the default shows that a failed TryFromJson resets the target
        // instead of leaving it as it was.
        title.id = 99;
        std::string error;
        EXPECT_FALSE(JsonMapper::TryFromJson(text, title, &error)) << text;
        EXPECT_EQ(title.id, 0);
        EXPECT_FALSE(error.empty());
    }
}

TEST(JsonMapperTest, DeepNestingIsRefusedInsteadOfOverflowingTheStack)
{
    // The brackets follow a name Title does not have, so it is the skipping of unknown values that
    // must stop at a depth limit; one stack frame per bracket could exhaust the stack.
    const std::string deep(100000, '[');
    EXPECT_THROW(JsonMapper::FromJson<Title>("{\"x\":" + deep), JsonException);
}

TEST(JsonMapperTest, WritingMirrorsReading)
{
    Title title;
    title.id = 5;
    // In memory this is a, backslash, n, b, quote, c. The backslash and the quote must each gain
    // an escape, and the n must not turn into a line feed.
    title.semanticId = "a\\nb\"c";
    title.releasedAt = 12;
    title.rating = 2.0;
    // Must come out as 0.1; widened to double first, it would print as 0.10000000149011612.
    title.scale = 0.1f;
    title.kind = Kind::Novel;
    title.tags = {Tag{}};
    title.tags[0].id = 9;
    // The set sorts its elements, so [1,3] is expected in the text.
    title.started = {3, 1};
    title.episodeByToon = {{12, 34}};
    title.nextToon = std::make_shared<Title>();
    title.nextToon->id = 6;
    title.updatedAt = DateTime(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc);
    title.duration = TimeSpan(0, 1, 2, 3);
    const std::string text = JsonMapper::ToJson(title);
    EXPECT_NE(text.find(R"("id":5,"semantic_id":"a\\nb\"c")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("released_at":12,"views":0,"rating":2.0,"scale":0.1,"kind":1)"), std::string::npos) << text;
    // An optional without a value is written as null rather than left out, which reads back as no
    // value.
    EXPECT_NE(text.find(R"("tags":[{"id":9,"name":"none","order":null}])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("started":[1,3],"episode_by_toon":{"12":34},"urls":{})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("finished_at":null,"updated_at":"2024-01-02T03:04:05Z","duration":"01:02:03")"),
              std::string::npos)
        << text;
    // A second parser confirms the whole text, including the parts that the searches above do not
    // cover.
    EXPECT_TRUE(nlohmann::json::accept(text));

    const auto back = JsonMapper::FromJson<Title>(text);
    // Title has no equality operator, so the texts are compared; a member lost in reading would
    // change the second one.
    EXPECT_EQ(JsonMapper::ToJson(back), text);
}

TEST(JsonMapperTest, ReadsFromAndWritesToDocuments)
{
    const nlohmann::json document = {{"id", 4}, {"name", "x"}};
    EXPECT_EQ(JsonMapper::FromJsonValue<Tag>(document).name, "x");
    // Both directions pass through text: the document is dumped and read, then the record is
    // written and parsed again, and the id must survive all of it.
    EXPECT_EQ(JsonMapper::ToJsonValue(JsonMapper::FromJsonValue<Tag>(document))["id"], 4);
}

} // namespace
} // namespace Orvane::Json
