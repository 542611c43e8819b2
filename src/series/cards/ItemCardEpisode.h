/*
 * Extends the base episode card with a cover, remembering the last requested address so that the
 * same one is not requested twice in a row.
 */
#pragma once

#include <string>

#include "src/series/cards/ItemCardEpisodeBase.h"

namespace Platform {
class AspectRatioFitter;
}
namespace Orvane::UI {
class LoadableImage;
}

namespace Orvane::Series {

// An episode card with the episode's horizontal cover under a gradient.
class ItemCardEpisode : public ItemCardEpisodeBase {
public:
    // The card does not own these parts; the cover and the overlay may be null and are checked
    // before use.
    struct CoverParts {
        UI::LoadableImage* cover = nullptr;
        Platform::AspectRatioFitter* aspectRatioFitter = nullptr;
        Platform::Node* gradientOverlay = nullptr;
    };

    // Template settings.
    void SetCoverParts(const CoverParts& parts) { _coverParts = parts; }

    using ItemCardEpisodeBase::SetDataOrNull;
    void SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource> episode) override;
    void OnDestroy() override;

    const std::string& CoverUrl() const { return _coverUrl; }

private:
    void OnCoverLoaded(bool success);

    CoverParts _coverParts;
    // Starts empty, so a new card given an episode without a cover requests nothing.
    std::string _coverUrl;
    bool _coverSubscribed = false;
    Platform::Subscription _coverLoaded;
};

} // namespace Orvane::Series
