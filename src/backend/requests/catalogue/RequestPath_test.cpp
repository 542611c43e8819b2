/*
 * Pins down both path builders: Segment through a table of texts and expected encodings, Format
 * through single calls that cover repeated, negative, large and unmatched placeholders.
 */
#include "src/backend/requests/catalogue/RequestPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Protocol {
namespace {

TEST(RequestPath, SegmentKeepsUnreservedTextAndEncodesEverythingElse)
{
    struct Case {
        std::string text;
        std::string segment;
    };
    // "%2F" becomes "%252F" because text is taken as raw, so encoding twice changes the result.
    // The length of 3 keeps the zero byte, at which a plain literal would end.
    const std::vector<Case> cases = {
        {"f3a9-77_x.y~Z", "f3a9-77_x.y~Z"},
        {"a/b", "a%2Fb"},
        {"a?b=1", "a%3Fb%3D1"},
        {"#top", "%23top"},
        {"100%", "100%25"},
        {"%2F", "%252F"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"...", "%2E%2E%2E"},
        {"a..b", "a..b"},
        {"../x", "..%2Fx"},
        {"a b,c;d&e+f", "a%20b%2Cc%3Bd%26e%2Bf"},
        {"\\", "%5C"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestPath::Segment(c.text), c.segment) << c.text;
}

TEST(RequestPath, FormatFillsPlaceholdersByPosition)
{
    EXPECT_EQ(RequestPath::Format("/v1/toons/{0}/episodes/{1}/unlock", {12, 345}), "/v1/toons/12/episodes/345/unlock");
    // Ids may be used out of order and more than once.
    EXPECT_EQ(RequestPath::Format("/{1}/{0}/{1}", {1, 2}), "/2/1/2");
    EXPECT_EQ(RequestPath::Format("/v1/toons/{0}", {-3}), "/v1/toons/-3");
    EXPECT_EQ(RequestPath::Format("/v1/toons/{0}", {2147483647}), "/v1/toons/2147483647");
    // Placeholders without an id, and braces that are not placeholders, stay as written.
    EXPECT_EQ(RequestPath::Format("/a/{1}/{x}/{}/{0", {7}), "/a/{1}/{x}/{}/{0");
    // The number exceeds 64 bits, so this checks that the digit loop stops early instead of
    // wrapping round to a valid index.
    EXPECT_EQ(RequestPath::Format("/a/{99999999999999999999}", {7}), "/a/{99999999999999999999}");
}

} // namespace
} // namespace Orvane::Protocol
