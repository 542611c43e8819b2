#pragma once

#include "src/series/cards/ItemCardEpisodeStateHandlerBase.h"

namespace Orvane::Series {

// Dims the cover of a finished or locked comic episode.
class ItemCardEpisodeComicStateHandler final : public ItemCardEpisodeStateHandlerBase {
public:
    static constexpr float DimmedAlpha = 0.5f;

    void SetCoverCanvasGroup(Platform::CanvasGroup* group) { _coverCanvasGroup = group; }

protected:
    void Refresh() override;

private:
    Platform::CanvasGroup* _coverCanvasGroup = nullptr;
};

} // namespace Orvane::Series
