#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane::Commerce {

// The unlock popup of one episode, as its openers see it. The popup itself is a popup screen;
// this side of it is only its Init, so that modules below the screens can find and set it up
// without linking the screens.
class IUnlockStripPopup {
public:
    static constexpr std::string_view ScreenType = "UnlockStripPopup";

    virtual ~IUnlockStripPopup() = default;

    // No cover override: the episode's own cover.
    virtual void Init(std::shared_ptr<Protocol::EpisodeResource> episodeResource,
                      std::shared_ptr<Protocol::ToonAccessData> toonAccessData, bool isAutoUnlockApplicable,
                      std::optional<std::string> coverUrlOverride) = 0;
};

} // namespace Orvane::Commerce
