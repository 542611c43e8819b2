#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane::Commerce {

// The popup that buys a whole title, as its openers see it: the popup itself is a popup
// screen, found and set up through this side of it.
class IUnlockAllEpisodesPopup {
public:
    static constexpr std::string_view ScreenType = "UnlockAllEpisodesPopup";

    virtual ~IUnlockAllEpisodesPopup() = default;

    virtual void Init(std::shared_ptr<Protocol::ToonResource> toonResource, std::vector<std::string> toonLocales,
                      std::shared_ptr<Protocol::ToonAccessData> toonAccessData) = 0;
    // The languages once every episode is known; none leaves the header alone.
    virtual void SetToonLocales(const std::vector<std::string>* toonLocales) = 0;
    virtual const std::shared_ptr<Protocol::ToonResource>& ToonResource() const = 0;
};

} // namespace Orvane::Commerce
