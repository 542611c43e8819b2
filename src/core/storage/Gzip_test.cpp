/*
 * Pins the base64 text and the gzip header bytes to their standards, checks that text survives the
 * round trip, and checks that bad input raises std::runtime_error.
 */
#include "src/core/storage/Gzip.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Orvane::StorageSystem {
namespace {

TEST(GzipTest, Base64MatchesTheStandardAlphabetAndPadding)
{
    // Lengths 0 to 4 cover each padding case; FB FF splits into 62, 63 and 60, which gives "+",
    // "/" and "8".
    const struct {
        const char* bytes;
        const char* base64;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xFB\xFF", "+/8="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Gzip::ToBase64(c.bytes), c.base64);
        EXPECT_EQ(Gzip::FromBase64(c.base64), c.bytes);
    }
}

TEST(GzipTest, RoundTripsTextThroughAGzipStream)
{
    const std::string text = "{\"k\":\"caf\xC3\xA9\"}" + std::string(100000, 'x');
    const auto compressed = Gzip::Compress(text);
    ASSERT_GE(compressed.size(), 2u);
    EXPECT_EQ(compressed[0], 0x1F);
    EXPECT_EQ(compressed[1], 0x8B);
    EXPECT_EQ(Gzip::DecompressBase64(Gzip::CompressBase64(text)), text);
}

TEST(GzipTest, DamagedInputThrows)
{
    const std::string good = Gzip::CompressBase64("hello world");
    // Dropping 8 characters, two whole base64 groups, leaves decodable base64, so that failure has
    // to come from the cut gzip stream.
    for (const std::string& bad : {std::string("abc"), std::string("ab=c"), std::string("!!!!"),
                                   good.substr(0, good.size() - 8), Gzip::ToBase64("not gzip at all")})
        EXPECT_THROW(Gzip::DecompressBase64(bad), std::runtime_error) << bad;
}

} // namespace
} // namespace Orvane::StorageSystem
