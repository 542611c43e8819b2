#pragma once

#include "src/series/cards/ItemCardEpisode.h"

namespace Platform {
class CanvasGroup;
}

namespace Orvane::Series {

// A comic episode card: the cover dims with the state, also while pressed.
class ItemCardEpisodeComic final : public ItemCardEpisode {
public:
    void SetCoverCanvasGroup(Platform::CanvasGroup* group) { _coverCanvasGroup = group; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnOwnStateChanged(ItemCardEpisodeComicState state);

    Platform::CanvasGroup* _coverCanvasGroup = nullptr;
    Platform::Subscription _stateChanged;
};

} // namespace Orvane::Series
