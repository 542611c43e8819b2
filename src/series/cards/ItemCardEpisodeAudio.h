#pragma once

#include "src/series/cards/ItemCardEpisodeBase.h"

namespace Orvane::Series {

// An audio episode card: its number in place of a cover, and its length in the current
// language as the description.
class ItemCardEpisodeAudio final : public ItemCardEpisodeBase {
public:
    void SetAudioParts(Platform::Node* loadablePlaceholders, Platform::Text* numberText)
    {
        _loadablePlaceholders = loadablePlaceholders;
        _numberText = numberText;
    }

    void Awake() override;
    using ItemCardEpisodeBase::SetDataOrNull;
    void SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource> episode) override;

protected:
    void SetupDescription() override;

private:
    Platform::Node* _loadablePlaceholders = nullptr;
    Platform::Text* _numberText = nullptr;
};

} // namespace Orvane::Series
