/*
 * Exercises integer lookup in a string map and the search by id over records and shared pointers.
 * Both families report failure through a return value and also reset their output, so the tests
 * start from outputs that hold something else.
 */
#include "src/core/util/DictionaryExtensions.h"
#include "src/core/util/IdResourceExtensions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <unordered_map>

namespace Orvane {
namespace {

TEST(DictionaryExtensionsTest, TryGetIntValue)
{
    const std::unordered_map<std::string, std::string> parameters{
        {"padded", "  42 "},   {"negative", "-17"},    {"plus", "+5"},         {"decimal", "4.2"},
        {"word", "abc"},       {"empty", ""},          {"sign", "-"},          {"grouped", "1,000"},
        {"max", "2147483647"}, {"min", "-2147483648"}, {"over", "2147483648"}, {"inner", "4 2"},
    };
    struct Case {
        const char* key;
        bool ok;
        int value;
    };
    // The smallest int is written as -2147483647 - 1 because 2147483648 is not an int literal
    // where int has 32 bits. One past either accepted maximum, as in "over", must fail rather than
    // wrap.
    const Case cases[] = {
        {"padded", true, 42},      {"negative", true, -17},
        {"plus", true, 5},         {"decimal", false, 0},
        {"word", false, 0},        {"empty", false, 0},
        {"sign", false, 0},        {"grouped", false, 0},
        {"max", true, 2147483647}, {"min", true, -2147483647 - 1},
        {"over", false, 0},        {"inner", false, 0},
        {"missing", false, 0},
    };
    for (const auto& c : cases) {
        // Starting from 123 shows that a failed lookup, even for a missing key, really writes 0.
        int value = 123;
        EXPECT_EQ(DictionaryExtensions::TryGetIntValue(parameters, c.key, value), c.ok) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
}

// The tag tells apart records that share an id; the lookups themselves call Id().
struct Record {
    int id;
    int tag;
    int Id() const { return id; }
};

TEST(IdResourceExtensionsTest, FindsFirstMatchingId)
{
    const std::vector<Record> records{{1, 0}, {7, 1}, {7, 2}};
    EXPECT_EQ(Extensions::IdResourceExtensions::FindIndexById(records, 7), 1);
    EXPECT_EQ(Extensions::IdResourceExtensions::FindIndexById(records, 9), -1);

    // The leading null must be skipped without being dereferenced.
    const std::vector<std::shared_ptr<Record>> shared{nullptr, std::make_shared<Record>(Record{7, 1}),
                                                      std::make_shared<Record>(Record{7, 2})};
    // Starts at the second match, so ending with tag 1 proves that the first match was assigned.
    std::shared_ptr<Record> item = shared[2];
    EXPECT_TRUE(Extensions::IdResourceExtensions::TryFindItemById(shared, 7, item));
    EXPECT_EQ(item->tag, 1);
    EXPECT_FALSE(Extensions::IdResourceExtensions::TryFindItemById(shared, 3, item));
    EXPECT_EQ(item, nullptr);
}

} // namespace
} // namespace Orvane
