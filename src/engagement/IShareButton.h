#pragma once

#include <memory>

#include "src/backend/records/EpisodeResource.h"

namespace Orvane::Analytics {

// The share button of an episode; it prepares itself without being awaited.
class IShareButton {
public:
    virtual ~IShareButton() = default;
    virtual void Init(std::shared_ptr<Protocol::EpisodeResource> episode, int contentVersion) = 0;
};

} // namespace Orvane::Analytics
