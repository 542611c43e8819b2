#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/screens/BaseScreen.h"

namespace Orvane::Commerce {

// The popup that buys a whole title.
class IUnlockAllEpisodesPopup : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "UnlockAllEpisodesPopup";

    virtual void Init(std::shared_ptr<Protocol::ToonResource> toonResource, std::vector<std::string> toonLocales,
                      std::shared_ptr<Protocol::ToonAccessData> toonAccessData) = 0;
    // The languages once every episode is known; none leaves the header alone.
    virtual void SetToonLocales(const std::vector<std::string>* toonLocales) = 0;
    virtual const std::shared_ptr<Protocol::ToonResource>& ToonResource() const = 0;
};

} // namespace Orvane::Commerce
