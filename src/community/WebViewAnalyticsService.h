#pragma once

#include <string>
#include <string_view>

namespace Orvane {

class ScreenManagerCore;
namespace Analytics {
class IAnalyticsController;
} // namespace Analytics

// The web view's life in analytics: opening started and finished, in-page navigation, closing.
// Addresses are sent with their sign-in tokens masked.
class WebViewAnalyticsService {
public:
    WebViewAnalyticsService(Analytics::IAnalyticsController& analyticsController, ScreenManagerCore& screenManager);

    void SendStartAnalytics(const std::string& url, const std::string& source, const std::string& screenId);
    void SendLoadedAnalytics(const std::string& url, const std::string& source, const std::string& screenId);
    void SendUrlChanged(const std::string& url);
    void ProcessOnWebViewClosed();

private:
    // Stores the page's context and sends `name` unless it was sent for the same context.
    void SendOnce(std::string_view name, bool& sent, const std::string& url, const std::string& source,
                  const std::string& screenId);

    std::string _url;
    std::string _analyticsScreenId;
    std::string _webviewOpeningSource;
    bool _isStartAnalyticsWasSent = false;
    bool _isLoadedAnalyticsWasSent = false;
    Analytics::IAnalyticsController& _analyticsController;
    ScreenManagerCore& _screenManager;
};

} // namespace Orvane
