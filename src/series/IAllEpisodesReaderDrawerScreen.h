#pragma once

#include <string_view>

#include "src/series/IComicEpisodesScreenBase.h"

namespace Orvane::Series {

// The all-episodes drawers the reader opens, one screen type per content type.
class IAllEpisodesReaderDrawerScreen : public virtual IComicEpisodesScreenBase {
public:
    static constexpr std::string_view ComicScreenType = "AllEpisodesBottomDrawerScreen";
    static constexpr std::string_view NovelScreenType = "AllEpisodesNovelsBottomDrawerScreen";
    static constexpr std::string_view ShowScreenType = "AllEpisodesShowsBottomDrawerScreen";

    using IComicEpisodesScreenBase::SetupEpisodeNumber;
    virtual void SetupEpisodeNumber(int currentEpisodeNumber, int totalEpisodes) = 0;
};

} // namespace Orvane::Series
