/*
 * Chooses the badges of the series page header from a title's own labels and its access record.
 * Inject resolves the access manager, SetData packs both records into one and hands it to the base
 * strip, and the base calls GetRequestedLabelIds back while applying it.
 */
#include "src/series/labels/ComicPageLabelsContainer.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/logging/Vessik.h"
#include "src/series/labels/ToonLabels.h"

namespace Orvane::Series {

// The base call stores the container that badge instances are later created with. A missing
// manager costs only the pass badges; premium still shows.
void ComicPageLabelsContainer::Inject(Platform::Container& container)
{
    LabelsContainer::Inject(container);
    _toonsAccessManager = container.TryResolve<Commerce::IToonsAccessManager>();
    if (!_toonsAccessManager)
        Vessik::LogError("Unable to show the pass labels: the access manager is missing", "ComicPageLabelsContainer");
}

void ComicPageLabelsContainer::SetData(std::shared_ptr<const Protocol::ToonAccessData> accessData,
                                       std::shared_ptr<const Protocol::ToonResource> toon)
{
    // The wrapper is never null after this call, though either record inside it may be, so the id
    // selection checks them separately.
    LabelsContainer::SetData(
        std::make_shared<const ComicPageLabelsData>(ComicPageLabelsData{std::move(accessData), std::move(toon)}));
}

std::vector<std::string_view> ComicPageLabelsContainer::GetRequestedLabelIds() const
{
    std::vector<std::string_view> ids;
    if (!_data)
        return ids;
    const auto& toon = _data->toon;
    if (toon && toon->labels &&
        std::find(toon->labels->begin(), toon->labels->end(), ToonLabels::Premium) != toon->labels->end())
        ids.push_back(ToonLabels::Premium);
    // Daily pass is asked first and excludes the ad pass, so a title offering both requests
    // premium and dailyPass, which fits the default limit of two.
    if (_data->accessData && _toonsAccessManager) {
        if (_toonsAccessManager->IsDailyPassAnyEpisodeAvailable(*_data->accessData))
            ids.push_back(ToonLabels::DailyPass);
        else if (_toonsAccessManager->IsAdPassAnyEpisodeAvailable(*_data->accessData))
            ids.push_back(ToonLabels::AdPass);
    }
    return ids;
}

} // namespace Orvane::Series
