/*
 * Checks that OrderedMap keeps its order through edits and through JSON, and that comparing maps
 * ignores that order. Entries copies a map into a vector of pairs, so that ElementsAre can check
 * positions, which the map's own equality would not notice. The JSON test goes through JsonMapper
 * in both directions.
 */
#include "src/core/json/OrderedMap.h"

#include "src/core/json/JsonMapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Orvane::Json {
namespace {

using Texts = OrderedMap<std::string, std::string>;
using Entry = std::pair<std::string, std::string>;

std::vector<Entry> Entries(const Texts& map)
{
    return {map.begin(), map.end()};
}

TEST(OrderedMapTest, KeepsTheOrderOfAdditionAndARepeatedKeysFirstPlace)
{
    // The list is added entry by entry, so the second "b" overwrites "1" with "3" and stays in
    // front of "a".
    Texts map = {{"b", "1"}, {"a", "2"}, {"b", "3"}};
    map["c"] = "4";
    map["a"] = "5";
    map.insert_or_assign("d", "6");
    EXPECT_THAT(Entries(map),
                ::testing::ElementsAre(Entry("b", "3"), Entry("a", "5"), Entry("c", "4"), Entry("d", "6")));

    // Looking up by string_view needs no temporary std::string; the second erase finds nothing and
    // reports false.
    EXPECT_TRUE(map.erase(std::string_view("a")));
    EXPECT_FALSE(map.erase(std::string_view("a")));
    EXPECT_THAT(Entries(map), ::testing::ElementsAre(Entry("b", "3"), Entry("c", "4"), Entry("d", "6")));
    EXPECT_EQ(map.at(std::string_view("c")), "4");
    EXPECT_FALSE(map.contains(std::string_view("a")));
    EXPECT_THROW((void)map.at(std::string_view("a")), std::out_of_range);
}

TEST(OrderedMapTest, JsonKeepsTheTextsOrderBothWays)
{
    // The repeated "m" takes the later value in its first place, and null is read as an empty
    // text, which is then written as "" and not as null.
    const auto map = JsonMapper::FromJson<Texts>(R"({"z": "1", "m": "2", "a": "3", "m": "4", "n": null})");
    EXPECT_THAT(Entries(map),
                ::testing::ElementsAre(Entry("z", "1"), Entry("m", "4"), Entry("a", "3"), Entry("n", "")));
    EXPECT_EQ(JsonMapper::ToJson(map), R"({"z":"1","m":"4","a":"3","n":""})");

    const auto numbers = JsonMapper::FromJson<OrderedMap<int, int>>(R"({"12": 1, "3": 2, "x": 5})");
    EXPECT_EQ(JsonMapper::ToJson(numbers), R"({"12":1,"3":2})") << "a key that is no number is left out";
}

TEST(OrderedMapTest, EqualityIsByContentWhateverTheOrder)
{
    const Texts map = {{"b", "1"}, {"a", "2"}};
    EXPECT_EQ(map, (Texts{{"a", "2"}, {"b", "1"}}));
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "2"}, {"b", "1"}}));
    // With the hashed map on the left, C++20 swaps the operands to reach OrderedMap's operator==.
    EXPECT_EQ((std::unordered_map<std::string, std::string>{{"a", "2"}, {"b", "1"}}), map);
    EXPECT_NE(map, (Texts{{"b", "1"}, {"a", "3"}}));
    // The sizes match here, so it is the failed lookup of "a" that decides; in the next two checks
    // the size alone does.
    EXPECT_NE(map, (Texts{{"b", "1"}, {"c", "2"}}));
    EXPECT_NE(map, (Texts{{"b", "1"}}));
    EXPECT_NE(map, (std::map<std::string, std::string>{{"a", "2"}, {"b", "1"}, {"c", "3"}}));
}

} // namespace
} // namespace Orvane::Json
