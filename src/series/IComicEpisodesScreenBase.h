#pragma once

#include <memory>
#include <vector>

#include "src/backend/records/EpisodeProgressData.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/screens/BaseScreen.h"
#include "src/series/IToonReadingProgressHandler.h"

namespace Orvane::Series {

// An all-episodes screen or drawer: every episode of a title with its progress and access.
// The screen base is virtual so that one drawer can also be found as a drawer of the players.
class IComicEpisodesScreenBase : public virtual BaseScreen, public IToonReadingProgressHandler {
public:
    virtual void Setup(std::shared_ptr<Protocol::ToonResource> toon,
                       const std::vector<Protocol::EpisodeProgressData>& progress,
                       std::shared_ptr<Protocol::ToonAccessData> access, BaseScreen* parent) = 0;
    // The episode number now being read.
    virtual void SetupEpisodeNumber(int episodeNumberToRead) = 0;
    // Asks for the title's reading progress again; the players call it right after setting up.
    void RequestRefreshReadingProgress() override { }
    // The title shown; the series page stack closes the screen of a title it drops.
    virtual std::shared_ptr<Protocol::ToonResource> ToonResource() const { return nullptr; }
};

} // namespace Orvane::Series
