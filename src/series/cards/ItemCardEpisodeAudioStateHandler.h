#pragma once

#include "src/series/cards/ItemCardEpisodeStateHandlerBase.h"

namespace Orvane::Series {

// An audio card: as a novel card's look, with a separator before the length that follows the
// bar; its unlock texts are the common ones.
class ItemCardEpisodeAudioStateHandler final : public ItemCardEpisodeStateHandlerBase {
public:
    static constexpr float DimmedAlpha = 0.5f;

    void SetAudioParts(Platform::CanvasGroup* infoCanvasGroup, Platform::Node* loadablePlaceholders,
                       Platform::Node* descriptionSeparator)
    {
        _infoCanvasGroup = infoCanvasGroup;
        _loadablePlaceholders = loadablePlaceholders;
        _descriptionSeparator = descriptionSeparator;
    }

protected:
    void Refresh() override;

private:
    Platform::CanvasGroup* _infoCanvasGroup = nullptr;
    Platform::Node* _loadablePlaceholders = nullptr;
    Platform::Node* _descriptionSeparator = nullptr;
};

} // namespace Orvane::Series
