#pragma once

#include "src/series/cards/ItemCardEpisodeBase.h"

namespace Orvane::Series {

// A novel episode card: no cover; placeholder shapes while it has no record.
class ItemCardEpisodeNovel final : public ItemCardEpisodeBase {
public:
    void SetLoadablePlaceholders(Platform::Node* placeholders) { _loadablePlaceholders = placeholders; }

    void Awake() override;
    using ItemCardEpisodeBase::SetDataOrNull;
    void SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource> episode) override;

private:
    Platform::Node* _loadablePlaceholders = nullptr;
};

} // namespace Orvane::Series
