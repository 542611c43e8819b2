/*
 * Joins a block's type and the suffix of its data into the view id: "ec" and "novel" give
 * "ec-novel".
 */
#include "src/backend/records/BlockResponseData.h"

namespace Orvane::Protocol {

std::string BlockResponseData<void>::GetPrefabId() const
{
    const std::string suffix = GetTypeSuffix();
    // Without this return, "genres" would become "genres-".
    if (suffix.empty())
        return type;
    return type + "-" + suffix;
}

} // namespace Orvane::Protocol
