/*
 * Checks version parsing, ordering, text output and hashing, with accepted and rejected texts side
 * by side in one table.
 */
#include "src/core/util/Version.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace Orvane {
namespace {

TEST(Version, ParsesMissingPartsAsZeroAndRejectsNonNumbers)
{
    // Blanks are allowed around each number and a sign before it. "1..2" fails on its empty middle
    // part, and "99999999999" on the 32-bit range.
    const std::vector<std::pair<std::string, std::optional<Version>>> cases = {
        {"2", Version(2, 0, 0)},
        {"2.5", Version(2, 5, 0)},
        {"2.5.1.7", Version(2, 5, 1)},
        {" 1 . 2 ", Version(1, 2, 0)},
        {"-1.+2.3", Version(-1, 2, 3)},
        {"2.x", std::nullopt},
        {"", std::nullopt},
        {"1..2", std::nullopt},
        {"abc", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Version::FromString(text), expected) << text;
}

TEST(Version, OrdersPartByPartAndWritesItsText)
{
    // Parts compare as numbers: 10 is above 9, although "10" sorts before "9" as text.
    EXPECT_GT(Version(1, 10, 0), Version(1, 9, 9));
    EXPECT_GE(Version(2, 0, 0), Version(2, 0, 0));
    EXPECT_LT(Version(0, 9, 9), Version::Default);
    EXPECT_EQ(Version::Default.ToString(), "1.0.0");
    EXPECT_EQ(Version::Zero, Version(0, 0, 0));
    EXPECT_EQ(Version(1, 2, 0), *Version::FromString("1.2"));
    // The repeated version collapses in the set, which needs both the hash and equality to agree.
    std::unordered_set<Version> set{Version(1, 2, 3), Version(1, 2, 3), Version(3, 2, 1)};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
} // namespace Orvane
