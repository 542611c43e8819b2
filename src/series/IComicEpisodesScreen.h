#pragma once

#include <string_view>

#include "src/series/IComicEpisodesScreenBase.h"

namespace Orvane::Series {

// The full all-episodes screen.
class IComicEpisodesScreen : public virtual IComicEpisodesScreenBase {
public:
    static constexpr std::string_view ScreenType = "ComicEpisodesScreen";
};

} // namespace Orvane::Series
