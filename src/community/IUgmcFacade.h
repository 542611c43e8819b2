#pragma once

#include "platform/runtime/Task.h"

#include <functional>
#include <string>

namespace Orvane::Ugmc {

// Opens community pages in the web view, signed in through the content back end.
class IUgmcFacade {
public:
    virtual ~IUgmcFacade() = default;

    // Completes once the page has loaded or the open has ended otherwise; never fails.
    // `redirectUrl` is a path below the community root, a full address with `isCustomUrl`.
    virtual Platform::Task<> OpenUrl(std::string redirectUrl, std::string analyticsScreenId,
                                     std::string webviewOpeningSource, bool isPanelEnabled = false,
                                     bool isDebugEnabled = false, std::function<void()> onLoadedCallback = {},
                                     bool isCustomUrl = false) = 0;
};

} // namespace Orvane::Ugmc
