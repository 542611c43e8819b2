#pragma once

#include <cstdint>
#include <string>

namespace Orvane::Commerce {

struct BankUtils {
    // A version-4-shaped GUID holding the id: "0000002a-0000-0040-8000-000000000000" for 42.
    static std::string GeneratePseudoGuidV4(std::int32_t id);
};

} // namespace Orvane::Commerce
