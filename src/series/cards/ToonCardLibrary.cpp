/*
 * Adds finished-episode progress, as a bar and a text, to what the base card shows for a title.
 * Null data hides the bar and blanks the text, so a recycled cell keeps nothing of its earlier
 * title.
 */
#include "src/series/cards/ToonCardLibrary.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "src/ui/helpers/ProgressBar.h"

namespace Orvane::Series {

void ToonCardLibrary::SetData(std::shared_ptr<Protocol::LibraryToonResource> data)
{
    ToonCard::SetData(data);
    if (!data) {
        if (_toonProgress)
            _toonProgress->GetNode().SetActive(false);
        if (_episodesText)
            _episodesText->SetText("");
        return;
    }
    if (_toonProgress) {
        _toonProgress->GetNode().SetActive(true);
        // A title with zero episodes gets an empty bar instead of a division by zero; 3 of 12
        // gives 0.25.
        _toonProgress->SetValue(data->episodesCount == 0 ? 0.0f
                                                         : static_cast<float>(data->finishedEpisodeCount) /
                                                               static_cast<float>(data->episodesCount));
    }
    if (_episodesText)
        _episodesText->SetText(std::to_string(data->finishedEpisodeCount) + "/" + std::to_string(data->episodesCount));
}

} // namespace Orvane::Series
