#pragma once

#include <memory>
#include <string_view>

#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane::Analytics {

// The share button of an episode; it prepares itself without being awaited.
class IShareButton {
public:
    // The stored template of the button, for rows of other subsystems.
    static constexpr std::string_view ShareButtonTemplate = "Engagement/ShareButton";

    virtual ~IShareButton() = default;
    virtual void Init(std::shared_ptr<Protocol::EpisodeResource> episode, int contentVersion) = 0;
    // The button of a title's series page.
    virtual void Init(std::shared_ptr<Protocol::ToonResource> toon) { (void)toon; }
    // Drops what Init prepared.
    virtual void Dispose() { }
};

} // namespace Orvane::Analytics
