/*
 * Pins the exact GUID text for chosen ids, including zero and negative ones.
 */
#include "src/commerce/bank/BankUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Commerce {
namespace {

TEST(BankUtilsTest, ThePseudoGuidHoldsTheIdInItsFirstGroup)
{
    // The four different bytes of 0x1234abcd would reveal a changed byte order, while -1 and the
    // minimum check that the sign bit survives the conversion to unsigned.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "00000000-0000-0040-8000-000000000000"},
        {1, "00000001-0000-0040-8000-000000000000"},
        {0x1234abcd, "1234abcd-0000-0040-8000-000000000000"},
        {-1, "ffffffff-0000-0040-8000-000000000000"},
        {std::numeric_limits<std::int32_t>::min(), "80000000-0000-0040-8000-000000000000"},
    };
    for (const auto& [id, guid] : cases)
        EXPECT_EQ(BankUtils::GeneratePseudoGuidV4(id), guid) << id;
}

} // namespace
} // namespace Orvane::Commerce
