#pragma once

#include <memory>
#include <string_view>

#include "src/backend/records/EpisodeResource.h"

namespace Orvane::Analytics {

// The share button of an episode; it prepares itself without being awaited.
class IShareButton {
public:
    // The stored template of the button, for rows of other subsystems.
    static constexpr std::string_view ShareButtonTemplate = "Engagement/ShareButton";

    virtual ~IShareButton() = default;
    virtual void Init(std::shared_ptr<Protocol::EpisodeResource> episode, int contentVersion) = 0;
};

} // namespace Orvane::Analytics
