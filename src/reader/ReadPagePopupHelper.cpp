/*
 * Opens the unlock popup for one episode, first working out whether a cover other than the
 * episode's own must go with it.
 */
#include "src/reader/ReadPagePopupHelper.h"

#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/screens/IScreenManager.h"

namespace Orvane::Reader {

void ReadPagePopupHelper::ShowUnlockPopup(const std::shared_ptr<Protocol::ToonResource>& toonResource,
                                          const std::shared_ptr<Protocol::EpisodeResource>& episodeResource,
                                          const std::shared_ptr<Protocol::ToonAccessData>& toonAccessData,
                                          bool isAutoUnlockApplicable)
{
    // HasCoverUrl below takes the episode by reference, so a null one has to be turned away first.
    if (!episodeResource)
        return;
    std::optional<std::string> coverUrlOverride;
    if (!Protocol::EpisodeResourceExtensions::HasCoverUrl(*episodeResource, Protocol::CoverType::Horizontal))
        coverUrlOverride =
            Protocol::ToonResourceExtensions::GetCoverUrl(toonResource.get(), Protocol::CoverType::Horizontal, true);
    // If no popup could be created the request ends silently. The override stays empty when the
    // episode has its own horizontal cover.
    if (auto* popup = _screenManager.CreateScreen<Commerce::IUnlockStripPopup>())
        popup->Init(episodeResource, toonAccessData, isAutoUnlockApplicable, std::move(coverUrlOverride));
}

} // namespace Orvane::Reader
