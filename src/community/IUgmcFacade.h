#pragma once

#include "platform/runtime/Task.h"
#include "src/community/BotData.h"

#include <functional>
#include <optional>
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

    // The signed-in user's profile page, or once the page a sign-in was started from.
    virtual Platform::Task<> OpenProfileUrl(std::string analyticsScreenId, std::string webviewOpeningSource) = 0;
    // Community home, from the "open community" button.
    virtual Platform::Task<> OpenCommunityUrl(std::string analyticsScreenId) = 0;
    virtual Platform::Task<> OpenBotUrl(Bots::BotData botData, std::string analyticsScreenId,
                                        std::string webViewOpenSource) = 0;
    virtual Platform::Task<> OpenCreateBotUrl(std::string analyticsScreenId, std::string webViewOpenSource) = 0;
    // The bot-creation path, the page to come back to after a sign-in started there.
    virtual std::string GetCreateBotUrl() const = 0;
    virtual void SetCallbackOnLoginUrl(std::optional<std::string> url) = 0;
    virtual void ClearCallbackOnLoginUrl() = 0;
};

} // namespace Orvane::Ugmc
