/*
 * Requests a library cell's badges, with the countdown ahead of the title's labels so that the
 * strip's limit cannot cut it first.
 */
#include "src/series/labels/LibraryToonResourceLabelsContainer.h"

#include "src/series/labels/ToonLabels.h"
#include "src/series/labels/ToonResourceLabelsContainer.h"

namespace Orvane::Series {

std::vector<std::string_view> LibraryToonResourceLabelsContainer::GetRequestedLabelIds() const
{
    std::vector<std::string_view> ids;
    if (!_data)
        return ids;
    // A missing expiry and a zero one both mean no countdown.
    if (_data->nextEpisodeExpiresAt.value_or(0) != 0)
        ids.push_back(ToonLabels::Limited);
    ToonResourceLabelsContainer::AppendTitleLabels(*_data, ids);
    return ids;
}

// Runs after the instances are made, so a new countdown gets its end time within the same Apply.
void LibraryToonResourceLabelsContainer::UpdateEndTimes()
{
    if (_data && _data->nextEpisodeExpiresAt)
        SetEndTime(ToonLabels::Limited, *_data->nextEpisodeExpiresAt);
}

} // namespace Orvane::Series
