/*
 * Adds a cover to the base episode card. SetDataOrNull lets the base store the episode and fill
 * the texts, then finds the cover address and hands it to the image. When the load ends,
 * OnCoverLoaded shows the gradient only on success.
 */
#include "src/series/cards/ItemCardEpisode.h"

#include "platform/scene/Node.h"
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/series/cards/CardCover.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Series {

void ItemCardEpisode::SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource> episode)
{
    // Subscribes once, on the first call that has a cover, and ahead of SetupIcon so that a load
    // finishing at once is still heard.
    if (!_coverSubscribed && _coverParts.cover) {
        _coverSubscribed = true;
        _coverLoaded = _coverParts.cover->OnLoadFinish().Subscribe([this](bool success) { OnCoverLoaded(success); });
    }
    ItemCardEpisodeBase::SetDataOrNull(std::move(episode));
    const auto& data = EpisodeResource();
    if (!data && _coverParts.gradientOverlay)
        _coverParts.gradientOverlay->SetActive(true);
    std::string url;
    if (data)
        url = Protocol::EpisodeResourceExtensions::GetCoverUrl(*data, Protocol::CoverType::Horizontal).value_or("");
    // Setting an episode with the same cover again does not restart the load.
    if (url == _coverUrl)
        return;
    _coverUrl = url;
    if (_coverParts.gradientOverlay)
        _coverParts.gradientOverlay->SetActive(false);
    if (_coverParts.cover)
        _coverParts.cover->SetupIcon(url);
}

void ItemCardEpisode::OnDestroy()
{
    _coverLoaded.Reset();
    ItemCardEpisodeBase::OnDestroy();
}

void ItemCardEpisode::OnCoverLoaded(bool success)
{
    if (success && _coverParts.cover)
        CardCover::EnvelopeParent(*_coverParts.cover, _coverParts.aspectRatioFitter);
    if (_coverParts.gradientOverlay)
        _coverParts.gradientOverlay->SetActive(success);
}

} // namespace Orvane::Series
