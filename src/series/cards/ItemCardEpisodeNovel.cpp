/*
 * Switches the placeholder shapes by whether the card has a record, then lets the base card do the
 * rest.
 */
#include "src/series/cards/ItemCardEpisodeNovel.h"

#include "platform/scene/Node.h"

namespace Orvane::Series {

void ItemCardEpisodeNovel::Awake()
{
    if (_loadablePlaceholders)
        _loadablePlaceholders->SetActive(true);
    ItemCardEpisodeBase::Awake();
}

void ItemCardEpisodeNovel::SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource> episode)
{
    if (_loadablePlaceholders)
        _loadablePlaceholders->SetActive(episode == nullptr);
    // An emptied card drops its selection before the base takes the null record.
    if (!episode)
        SetSelected(false);
    ItemCardEpisodeBase::SetDataOrNull(std::move(episode));
}

} // namespace Orvane::Series
