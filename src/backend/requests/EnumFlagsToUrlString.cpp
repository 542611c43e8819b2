/*
 * Turns a set of bits into comma-joined names, testing each table entry on its own against the
 * full value.
 */
#include "src/backend/requests/EnumFlagsToUrlString.h"

namespace Orvane::Protocol {

std::string EnumFlagsToUrlString::ToUrlString(std::int32_t value, std::span<const FlagWireName> stringValues)
{
    std::string result;
    if (value == 0)
        return result;
    for (const FlagWireName& entry : stringValues) {
        // An entry with no bits would otherwise match every value, because 0 & value equals 0.
        if (entry.bits == 0 || (entry.bits & value) != entry.bits)
            continue;
        if (!result.empty())
            result += ',';
        result += entry.name;
    }
    return result;
}

} // namespace Orvane::Protocol
