#pragma once

#include <memory>
#include <utility>

#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/VideoResource.h"

namespace Orvane::Media {

// One published episode of the show being watched, with its video once loaded.
struct PlaylistElement {
    PlaylistElement(std::shared_ptr<Protocol::EpisodeResource> episode, std::shared_ptr<Protocol::VideoResource> video)
        : episodeResource(std::move(episode)), videoResource(std::move(video))
    {
    }

    std::shared_ptr<Protocol::EpisodeResource> episodeResource;
    // Null until loaded; dropped when the element stops being current.
    std::shared_ptr<Protocol::VideoResource> videoResource;
};

} // namespace Orvane::Media
