/*
 * Pins down the edge cases of the collection helpers: absent, empty and single-element input,
 * misses, ties between lengths and throwing predicates. Random helpers are driven by a scripted
 * source that replays known draws, so their results can be stated exactly and the number of draws
 * checked. Absent collections are passed as typed null pointers, because the templates deduce the
 * container type from the argument.
 */
#include "src/core/util/CollectionExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Orvane {
namespace {

// Replays fixed draws and counts how many were asked for.
struct ScriptedRandom {
    // Replayed from the start again once used up; an empty script gives 0.
    std::vector<int> draws;
    // Points to a counter owned by the test, since the functor itself is passed as a temporary and
    // its own state would be lost.
    int* calls;
    int operator()(int n)
    {
        // The position comes from the shared counter, so a second functor using the same counter
        // starts at the count already reached, modulo its own script length.
        const int value = draws.empty() ? 0 : draws[static_cast<std::size_t>(*calls) % draws.size()];
        ++*calls;
        // Fails the test if a script asks for an index outside the range the helper offered.
        EXPECT_LT(value, n);
        return value;
    }
};

TEST(CollectionExtensionsTest, IsNullOrEmptyOnAbsentEmptyAndFilled)
{
    const std::vector<int>* absent = nullptr;
    const std::vector<int> empty;
    const std::list<int> one{7};
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(absent));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(empty));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(one));
    // Passing the address selects the pointer overload with a collection that is present.
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(&one));
}

TEST(CollectionExtensionsTest, AddIfNotPresentKeepsListsFreeOfDuplicates)
{
    std::vector<std::string> list{"a"};
    EXPECT_FALSE(CollectionExtensions::AddIfNotPresent(list, std::string("a")));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(CollectionExtensions::AddIfNotPresent(list, std::string("b")));

    // "c" occurs twice in the range and "a" is already in the list, so only one "c" and "d" are
    // added, in range order.
    CollectionExtensions::AddFromRangeIfNotPresent(list, std::vector<std::string>{"c", "a", "c", "d"});
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(CollectionExtensionsTest, AddRangeToSetIgnoresAbsentCollection)
{
    std::set<int> set{1};
    const std::vector<int>* absent = nullptr;
    // Must leave the set at {1}, not fail on the null pointer.
    CollectionExtensions::AddRange(set, absent);
    CollectionExtensions::AddRange(set, std::vector<int>{1, 2, 2, 3});
    EXPECT_EQ(set, (std::set<int>{1, 2, 3}));
}

TEST(CollectionExtensionsTest, ContainsIgnoreCase)
{
    const std::vector<std::string> languages{"EN", "pt-BR"};
    EXPECT_TRUE(CollectionExtensions::ContainsIgnoreCase(languages, "pt-br"));
    // É and é are different byte sequences in UTF-8, so this passes only if the text is decoded
    // before its case is changed.
    EXPECT_TRUE(CollectionExtensions::ContainsIgnoreCase(std::vector<std::string>{"ÉCOLE"}, "école"));
    // A prefix of "pt-BR" is not a match.
    EXPECT_FALSE(CollectionExtensions::ContainsIgnoreCase(languages, "pt"));
    // An empty list contains nothing, not even the empty text.
    EXPECT_FALSE(CollectionExtensions::ContainsIgnoreCase(std::vector<std::string>{}, ""));
}

TEST(CollectionExtensionsTest, AllStopsAtFirstFailure)
{
    int visited = 0;
    const std::vector<int> values{2, 3, 4};
    EXPECT_FALSE(CollectionExtensions::All(values, [&](int v) {
        ++visited;
        return v % 2 == 0;
    }));
    // 2 passes and 3 fails, so 4 is never visited.
    EXPECT_EQ(visited, 2);
    // The predicate would reject anything, yet with no elements the answer is true.
    EXPECT_TRUE(CollectionExtensions::All(std::vector<int>{}, [](int) { return false; }));
}

TEST(CollectionExtensionsTest, TryGetFirstAndTryGetByIndexLeaveDefaultOnMiss)
{
    const std::vector<int> values{1, 4, 6};
    // 99 is in none of the lists, so a 0 after a miss proves that result was written and not
    // merely left alone.
    int result = 99;
    EXPECT_TRUE(CollectionExtensions::TryGetFirst(
        values, [](int v) { return v > 3; }, result));
    EXPECT_EQ(result, 4);
    result = 99;
    EXPECT_FALSE(CollectionExtensions::TryGetFirst(
        values, [](int v) { return v > 10; }, result));
    EXPECT_EQ(result, 0);
    result = 99;
    const std::vector<int>* absent = nullptr;
    EXPECT_FALSE(CollectionExtensions::TryGetFirst(
        absent, [](int) { return true; }, result));
    EXPECT_EQ(result, 0);

    // One below the range, one just past the end, and one beyond 32 bits, which would turn into
    // the valid index 0 if it were narrowed to int.
    for (long long index : {-1LL, 3LL, 1LL << 40}) {
        result = 99;
        EXPECT_FALSE(CollectionExtensions::TryGetByIndex(values, index, result)) << index;
        EXPECT_EQ(result, 0);
    }
    EXPECT_TRUE(CollectionExtensions::TryGetByIndex(values, 2, result));
    EXPECT_EQ(result, 6);
}

TEST(CollectionExtensionsTest, GetRandomElementOfEmptyDrawsNothing)
{
    int calls = 0;
    EXPECT_EQ(CollectionExtensions::GetRandomElement(std::vector<int>{}, ScriptedRandom{{}, &calls}), 0);
    EXPECT_EQ(CollectionExtensions::GetRandomElement(std::vector<std::string>{}, ScriptedRandom{{}, &calls}), "");
    // An empty container must return before asking for a number, or the counter would have moved.
    EXPECT_EQ(calls, 0);
    // Uses the default random source; with one element, 5 is the only possible outcome.
    EXPECT_EQ(CollectionExtensions::GetRandomElement(std::vector<int>{5}), 5);
}

TEST(CollectionExtensionsTest, GetRandomElementWalksSequencesToTheDrawnPosition)
{
    int calls = 0;
    const std::list<std::string> sequence{"a", "b", "c"};
    // A std::list has no random access, so this takes the branch that counts three elements and
    // then advances by 2.
    EXPECT_EQ(CollectionExtensions::GetRandomElement(sequence, ScriptedRandom{{2}, &calls}), "c");
    // The counter is already 1, but 1 % 1 is 0, so the only scripted draw is used: index 1, which
    // holds 5.
    EXPECT_EQ(CollectionExtensions::GetRandomElement(std::vector<int>{4, 5, 6}, ScriptedRandom{{1}, &calls}), 5);
    EXPECT_EQ(calls, 2);
}

TEST(CollectionExtensionsTest, ShuffleSwapsFromTheBackAndKeepsElements)
{
    int calls = 0;
    std::vector<int> one{1};
    CollectionExtensions::Shuffle(one, ScriptedRandom{{0}, &calls});
    EXPECT_EQ(one, std::vector<int>{1});
    // A single element needs no swap, so the scripted 0 stays unused; the counter also has to be 0
    // for the next script to start at its first draw.
    EXPECT_EQ(calls, 0);

    // n=4 draws 0: swap(0,3); n=3 draws 0: swap(0,2); n=2 draws 1: swap(1,1).
    std::vector<int> list{1, 2, 3, 4};
    // The list passes through {4, 2, 3, 1} and {3, 2, 4, 1}; the last swap, of index 1 with
    // itself, changes nothing.
    auto& same = CollectionExtensions::Shuffle(list, ScriptedRandom{{0, 0, 1}, &calls});
    // The returned reference is the list passed in, not a copy.
    EXPECT_EQ(&same, &list);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(calls, 3);

    std::vector<int> big(100);
    for (int i = 0; i < 100; ++i)
        big[static_cast<std::size_t>(i)] = i;
    // The default source gives an unpredictable order, so only the content is checked: after
    // sorting, each number from 0 to 99 must be there exactly once.
    CollectionExtensions::Shuffle(big);
    std::sort(big.begin(), big.end());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(big[static_cast<std::size_t>(i)], i);

    std::vector<int>* absent = nullptr;
    EXPECT_EQ(CollectionExtensions::Shuffle(absent), nullptr);
}

TEST(CollectionExtensionsTest, IsElementsEquals)
{
    const std::vector<int> empty;
    const std::vector<int>* absent = nullptr;
    EXPECT_TRUE(CollectionExtensions::IsElementsEquals(absent, absent));
    // Absent and empty are kept apart here, unlike in IsNullOrEmpty.
    EXPECT_FALSE(CollectionExtensions::IsElementsEquals(absent, &empty));
    // Same elements in another order are not equal.
    EXPECT_FALSE(CollectionExtensions::IsElementsEquals(std::vector<int>{1, 2}, std::vector<int>{2, 1}));
    // The shorter side is a prefix of the longer one, so only the check after the loop can tell
    // them apart.
    EXPECT_FALSE(CollectionExtensions::IsElementsEquals(std::vector<int>{1, 2}, std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(CollectionExtensions::IsElementsEquals(std::vector<int>{1, 2}, std::list<int>{1, 2}));
}

TEST(CollectionExtensionsTest, ConcatAlwaysMakesANewArray)
{
    const std::vector<int>* absent = nullptr;
    EXPECT_TRUE(CollectionExtensions::Concat(absent, absent).empty());
    const std::vector<int> three{1, 2, 3};
    auto copy = CollectionExtensions::Concat(absent, &three);
    EXPECT_EQ(copy, three);
    // Different storage shows that even with one side absent the other is copied, so changing the
    // result cannot affect the source.
    EXPECT_NE(copy.data(), three.data());
    EXPECT_EQ(CollectionExtensions::Concat(three, std::vector<int>{4}), (std::vector<int>{1, 2, 3, 4}));
}

TEST(CollectionExtensionsTest, Resize)
{
    struct Case {
        std::vector<std::string> start;
        long long size;
        std::vector<std::string> expected;
    };
    // In order: cut, grow with the filler "x", same size, cut to nothing, and a negative size that
    // is ignored.
    const Case cases[] = {
        {{"a", "b", "c"}, 1, {"a"}}, {{"a"}, 3, {"a", "x", "x"}},  {{"a", "b"}, 2, {"a", "b"}},
        {{"a", "b"}, 0, {}},         {{"a", "b"}, -1, {"a", "b"}},
    };
    for (const auto& c : cases) {
        auto list = c.start;
        CollectionExtensions::Resize(list, c.size, std::string("x"));
        EXPECT_EQ(list, c.expected) << c.size;
    }
}

TEST(CollectionExtensionsTest, RemoveWhereRemovesMatchingEntriesOnly)
{
    std::unordered_map<int, std::string> map{{1, "keep"}, {2, "drop"}, {3, "drop"}, {4, "keep"}};
    // Selects by value, while the removal itself goes by key.
    CollectionExtensions::RemoveWhere(map, [](const auto& entry) { return entry.second == "drop"; });
    EXPECT_EQ(map, (std::unordered_map<int, std::string>{{1, "keep"}, {4, "keep"}}));
}

TEST(CollectionExtensionsTest, RemoveWhereLeavesMapUnchangedWhenPredicateThrows)
{
    // A std::map is walked in ascending key order, so keys 1 and 2 have already been collected
    // when key 3 throws.
    std::map<int, int> map{{1, 1}, {2, 2}, {3, 3}};
    EXPECT_THROW(CollectionExtensions::RemoveWhere(map,
                                                   [](const auto& entry) {
                                                       if (entry.first == 3)
                                                           throw std::runtime_error("boom");
                                                       return true;
                                                   }),
                 std::runtime_error);
    // Two keys were marked, but no erase had started, so all three entries remain.
    EXPECT_EQ(map.size(), 3u);
    // The key list returned to the pool while the exception was passing. The pool is shared, so
    // other lists may be free too, hence at least one.
    EXPECT_GE(Platform::ListPool<int>::FreeCount(), 1u);
    // The pooled key list was handed back empty: the next call works normally.
    CollectionExtensions::RemoveWhere(map, [](const auto& entry) { return entry.first == 2; });
    EXPECT_EQ(map, (std::map<int, int>{{1, 1}, {3, 3}}));
}

TEST(CollectionExtensionsTest, AddOrIncrease)
{
    std::map<std::string, int> counts;
    CollectionExtensions::AddOrIncrease(counts, std::string("k"), 2);
    // The first call stores 2 itself; the second adds 3 to it.
    EXPECT_EQ(counts["k"], 2);
    CollectionExtensions::AddOrIncrease(counts, std::string("k"), 3);
    EXPECT_EQ(counts["k"], 5);

    std::unordered_map<int, float> sums;
    // The same template with a real-number value: 0.5 + 0.25 = 0.75.
    CollectionExtensions::AddOrIncrease(sums, 1, 0.5f);
    CollectionExtensions::AddOrIncrease(sums, 1, 0.25f);
    EXPECT_FLOAT_EQ(sums[1], 0.75f);
}

TEST(CollectionExtensionsTest, HashSetToTypeFlags)
{
    // Type 0 gives 1 and type 3 gives 8, together 9.
    EXPECT_EQ(CollectionExtensions::HashSetToTypeFlags(std::unordered_set<int>{0, 3}), 9);
    EXPECT_EQ(CollectionExtensions::HashSetToTypeFlags(std::unordered_set<int>{}), 0);
    // Types 1 and 2 give 2 | 4 = 6; 7 and -1 lie outside the known types and add nothing.
    EXPECT_EQ(CollectionExtensions::HashSetToTypeFlags(std::unordered_set<int>{1, 2, 7, -1}), 6);
    const std::unordered_set<int>* absent = nullptr;
    EXPECT_EQ(CollectionExtensions::HashSetToTypeFlags(absent), 0);
}

} // namespace
} // namespace Orvane
