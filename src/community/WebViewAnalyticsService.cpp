/*
 * Reports a web view's opening, in-page navigation and closing as analytics events. The opening
 * calls go through SendOnce, which keeps the last address, source and screen id and drops a repeat
 * for the same three. SendUrlChanged moves the stored address on, so a load reported later for
 * that address, with the same source and screen, counts as already sent. ProcessOnWebViewClosed
 * clears both sent flags, so the next opening is reported even for the same page.
 */
#include "src/community/WebViewAnalyticsService.h"

#include "src/community/WebViewUrlMask.h"
#include "src/engagement/ContentEpisodeParameters.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/ParameterNames.h"
#include "src/screens/ScreenManagerCore.h"

#include <vector>

namespace Orvane {

using Analytics::EventNames;
using Analytics::EventParameter;
using Analytics::ParameterNames;

WebViewAnalyticsService::WebViewAnalyticsService(Analytics::IAnalyticsController& analyticsController,
                                                 ScreenManagerCore& screenManager)
    : _analyticsController(analyticsController), _screenManager(screenManager)
{
}

void WebViewAnalyticsService::SendStartAnalytics(const std::string& url, const std::string& source,
                                                 const std::string& screenId)
{
    SendOnce(EventNames::WebviewOpenInitiated, _isStartAnalyticsWasSent, url, source, screenId);
}

void WebViewAnalyticsService::SendLoadedAnalytics(const std::string& url, const std::string& source,
                                                  const std::string& screenId)
{
    SendOnce(EventNames::WebviewOpened, _isLoadedAnalyticsWasSent, url, source, screenId);
}

void WebViewAnalyticsService::SendOnce(std::string_view name, bool& sent, const std::string& url,
                                       const std::string& source, const std::string& screenId)
{
    // Both flags share one stored context: a second load of the same address from "home_screen"
    // stops here, while the same page with the source "screen_stack" is sent again.
    if (sent && url == _url && source == _webviewOpeningSource && screenId == _analyticsScreenId)
        return;
    _url = url;
    _webviewOpeningSource = source;
    // An empty screen id falls back to the previous screen's; when that is empty too, the id
    // stored earlier stays.
    const std::string& id = screenId.empty() ? _screenManager.PreviousScreenAnalyticsId() : screenId;
    if (!id.empty())
        _analyticsScreenId = id;
    std::vector<EventParameter> parameters;
    Analytics::WebViewAnalyticsExtensions::AppendWebViewParams(parameters, WebViewUrlMask::MaskTokens(_url),
                                                               _analyticsScreenId, _webviewOpeningSource);
    _analyticsController.SendEvent(name, parameters);
    sent = true;
}

void WebViewAnalyticsService::SendUrlChanged(const std::string& url)
{
    _url = url;
    _analyticsController.SendEvent(EventNames::WebviewUrlChanged, ParameterNames::WebviewUrl,
                                   WebViewUrlMask::MaskTokens(_url));
}

void WebViewAnalyticsService::ProcessOnWebViewClosed()
{
    // The top screen's id wins; the stored one is used when there is no screen or its id is empty.
    const BaseScreen* top = _screenManager.GetTopScreen();
    std::string screenId = top ? top->AnalyticsScreenId() : std::string();
    if (screenId.empty())
        screenId = _analyticsScreenId;
    _analyticsController.SendEvent(EventNames::WebviewClosed, ParameterNames::WebviewUrl,
                                   WebViewUrlMask::MaskTokens(_url), ParameterNames::ScreenId, screenId);
    _isStartAnalyticsWasSent = false;
    _isLoadedAnalyticsWasSent = false;
}

} // namespace Orvane
