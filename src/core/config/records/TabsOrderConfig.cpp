/*
 * Checks the tab orders and stops at the first broken rule, which it logs: selector ids must be
 * present and unique, and an order may not repeat a number.
 */
#include "src/core/config/records/TabsOrderConfig.h"

#include "src/core/logging/Vessik.h"

#include <unordered_set>

namespace Orvane {

bool TabsOrderConfig::IsValid()
{
    // Leaving out the whole list is allowed, just as a single entry may leave out its order.
    if (!data)
        return true;
    std::unordered_set<std::string> ids;
    for (const Data& entry : *data) {
        if (entry.tabSelectorId.empty()) {
            Vessik::LogError("Ids can't be empty", LogChannel);
            return false;
        }
        if (!ids.insert(entry.tabSelectorId).second) {
            Vessik::LogError("Duplicate ids are not allowed: " + entry.tabSelectorId, LogChannel);
            return false;
        }
        if (!entry.order)
            continue;
        // A fresh set for each entry keeps the check within one selector: two selectors may both
        // use 0 and 1, but 0, 1, 0 in one order fails.
        std::unordered_set<std::int32_t> numbers;
        for (std::int32_t number : *entry.order) {
            if (!numbers.insert(number).second) {
                Vessik::LogError("Duplicate numbers in order array are not allowed. Id: " + entry.tabSelectorId,
                                 LogChannel);
                return false;
            }
        }
    }
    return true;
}

} // namespace Orvane
