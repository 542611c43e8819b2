#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "src/backend/records/EpisodeProgressData.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonAccessData.h"

namespace Orvane::Series {

// An episode card; it handles its own tap.
class IItemCardEpisodeComic {
public:
    // The template of the comic card, for views that make their card themselves.
    static constexpr std::string_view TemplatePath = "Cards/ItemCardEpisodeComic";

    virtual ~IItemCardEpisodeComic() = default;
    // A placeholder for none.
    virtual void SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource> episode) = 0;
    virtual void SetupReadingProgressOrNull(const Protocol::EpisodeProgressData* progress,
                                            std::optional<float> liveProgress) = 0;
    // The lock or open state comes from the access data.
    virtual void SetToonAccessData(std::shared_ptr<Protocol::ToonAccessData> access) = 0;
};

} // namespace Orvane::Series
