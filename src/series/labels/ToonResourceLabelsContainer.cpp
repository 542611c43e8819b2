/*
 * Picks a title's badge ids from the labels on its record, in a fixed order whatever order the
 * back end lists them in.
 */
#include "src/series/labels/ToonResourceLabelsContainer.h"

#include <algorithm>

#include "src/series/labels/ToonLabels.h"

namespace Orvane::Series {

void ToonResourceLabelsContainer::AppendTitleLabels(const Protocol::ToonResource& toon,
                                                    std::vector<std::string_view>& ids)
{
    if (!toon.labels)
        return;
    const auto has = [&toon](std::string_view id) {
        return std::find(toon.labels->begin(), toon.labels->end(), id) != toon.labels->end();
    };
    if (has(ToonLabels::Premium))
        ids.push_back(ToonLabels::Premium);
    // New hides up: labels up, new, premium give premium, new, while up alone gives up.
    if (has(ToonLabels::New))
        ids.push_back(ToonLabels::New);
    else if (has(ToonLabels::Up))
        ids.push_back(ToonLabels::Up);
}

std::vector<std::string_view> ToonResourceLabelsContainer::GetRequestedLabelIds() const
{
    std::vector<std::string_view> ids;
    // Without a record the list stays empty.
    if (_data)
        AppendTitleLabels(*_data, ids);
    return ids;
}

} // namespace Orvane::Series
