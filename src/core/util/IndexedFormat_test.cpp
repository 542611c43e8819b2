/*
 * Checks placeholder filling against a table of templates, values and expected texts.
 */
#include "src/core/util/IndexedFormat.h"

#include <gtest/gtest.h>

namespace Orvane {
namespace {

TEST(IndexedFormat, FillsIndicesInAnyOrderAndLeavesTheRest)
{
    struct Case {
        const char* format;
        std::vector<std::string> values;
        const char* expected;
    };
    // The third template holds an index without a value, a name, empty braces and an unclosed
    // brace, and must come back unchanged. The last one proves that an inserted "{1}" is not
    // expanded into "no".
    for (const Case& c : std::vector<Case>{
             {"{0} {1}\nuid:{2}", {"2", "store", "u7"}, "2 store\nuid:u7"},
             {"{1}/{0}/{1}", {"a", "b"}, "b/a/b"},
             {"{3} {x} {} {0", {"a"}, "{3} {x} {} {0"},
             {"{0}", {"{1}", "no"}, "{1}"},
         }) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatIndexed(c.format, c.values), c.expected);
    }
}

} // namespace
} // namespace Orvane
