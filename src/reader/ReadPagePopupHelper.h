#pragma once

#include <memory>

#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane {
class IScreenManager;
}

namespace Orvane::Reader {

// Opens the one-episode unlock popup for a locked episode of the open reader.
class ReadPagePopupHelper {
public:
    explicit ReadPagePopupHelper(IScreenManager& screenManager) : _screenManager(screenManager) { }

    // An episode without a horizontal cover shows its title's.
    void ShowUnlockPopup(const std::shared_ptr<Protocol::ToonResource>& toonResource,
                         const std::shared_ptr<Protocol::EpisodeResource>& episodeResource,
                         const std::shared_ptr<Protocol::ToonAccessData>& toonAccessData, bool isAutoUnlockApplicable);

private:
    IScreenManager& _screenManager;
};

} // namespace Orvane::Reader
