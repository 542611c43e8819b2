/*
 * Hands the current number to the base list, which scrolls by it, and writes the counter, such as
 * 3/12.
 */
#include "src/series/episodes/AllEpisodesBottomDrawerScreen.h"

#include "platform/ui/Text.h"

namespace Orvane::Series {

void AllEpisodesBottomDrawerScreen::SetupEpisodeNumber(int currentEpisodeNumber, int totalEpisodes)
{
    SetupEpisodeNumber(currentEpisodeNumber);
    if (_episodesCountText)
        _episodesCountText->SetText(std::to_string(currentEpisodeNumber) + "/" + std::to_string(totalEpisodes));
}

} // namespace Orvane::Series
