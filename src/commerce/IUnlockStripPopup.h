#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/screens/BaseScreen.h"

namespace Orvane::Commerce {

// The unlock popup of one episode.
class IUnlockStripPopup : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "UnlockStripPopup";

    // No cover override: the episode's own cover.
    virtual void Init(std::shared_ptr<Protocol::EpisodeResource> episodeResource,
                      std::shared_ptr<Protocol::ToonAccessData> toonAccessData, bool isAutoUnlockApplicable,
                      std::optional<std::string> coverUrlOverride) = 0;
};

} // namespace Orvane::Commerce
