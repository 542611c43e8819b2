/*
 * Writes the stored title's episode count into the text, or empties the text when there is no
 * title.
 */
#include "src/series/cards/EpisodesCounter.h"

#include <string>

#include "platform/ui/Text.h"

namespace Orvane::Series {

void EpisodesCounter::SetToon(std::shared_ptr<const Protocol::ToonResource> toon)
{
    _toon = std::move(toon);
    UpdateView();
}

void EpisodesCounter::UpdateView()
{
    if (_counterText)
        _counterText->SetText(_toon ? std::to_string(_toon->episodesCount) : std::string());
}

} // namespace Orvane::Series
