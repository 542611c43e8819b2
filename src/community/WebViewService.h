#pragma once

#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/community/IWebViewService.h"
#include "src/screens/ICustomScreenManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

class NativeUiHelper;
class ScreenManager;
class UILayers;
class WebView;
class WebViewAnalyticsService;
class WebViewFakeScreen;
class WebViewTemplate;
namespace Analytics {
class IAnalyticsController;
} // namespace Analytics
namespace UI {
class KeyboardVisibilityService;
} // namespace UI

// A page that failed to open: its load error, its HTTP status, or a time-out.
class WebViewLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Waits that would otherwise hold the opener (and its interface blocker) for ever.
struct WebViewServiceSettings {
    double initTimeoutSeconds = 10.0;
    double firstLoadTimeoutSeconds = 30.0;
};

// The app's single in-app web view: opens an address in a fresh web view, keeps an empty screen
// in the regular stack while it is shown, forwards page messages and reports to analytics.
class WebViewService final : public Ugmc::IWebViewService,
                             public ICustomScreenManager,
                             public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "WebViewService";

    using Settings = WebViewServiceSettings;

    struct Dependencies {
        WebViewTemplate& webViewTemplate;
        UILayers& uiLayers;
        NativeUiHelper& nativeUiHelper;
        Analytics::IAnalyticsController& analyticsController;
        ScreenManager& screenManager;
        UI::KeyboardVisibilityService& keyboardVisibilityService;
    };

    explicit WebViewService(Dependencies dependencies, Settings settings = {});
    ~WebViewService() override;
    WebViewService(const WebViewService&) = delete;
    WebViewService& operator=(const WebViewService&) = delete;

    void Initialize() override;

    // Completes once the first page has loaded; fails on a load error, an HTTP error or a
    // time-out before that, and ends cancelled when another open starts meanwhile.
    Platform::Task<> OpenAsync(std::string url, std::string analyticsScreenId, std::string webviewOpeningSource,
                               bool isPanelEnabled, bool isDebugEnabled, std::function<void()> onLoadedCallback);
    void CloseWebView();
    void Reload();
    // A web view exists (shown, hidden or closing).
    bool IsWebViewOpen() const { return _instance != nullptr; }
    bool IsWebViewOpened() const override { return IsWebViewOpen(); }
    void ProcessBackButtonPress() override;
    void CloseExternally() override;

    Platform::Event<>& OnLoadFinished() { return _onLoadFinished; }
    // (message, address of the page with its sign-in token masked)
    Platform::Event<const std::string&, const std::string&>& OnWebViewIntentReceived()
    {
        return _onWebViewIntentReceived;
    }
    Platform::Event<std::optional<int>>& OnWebViewClosed() { return _onWebViewClosed; }

    WebView* Instance() const { return _instance; }
    WebViewFakeScreen* FakeScreen() const { return _fakeScreen; }

private:
    void SubscribeTo(WebView& view);
    void DestroyInstance();
    void CancelPendingLoad();
    void FailPendingLoad(const std::string& message);
    void CreateFakeScreen();
    void CloseFakeScreen();
    void OnFakeScreenFocusChanged(bool focused);
    // Fails the pending first load of open number `open` when it is still pending after the limit.
    Platform::Task<> WatchFirstLoad(std::uint64_t open, Platform::CancellationToken token);

    void OnStarted(const std::string& url);
    void OnLoaded(const std::string& url);
    void OnError(const std::string& message, const std::string& url);
    void OnHttpError(const std::string& message, const std::string& url);
    void OnJavaScriptExecuted(const std::string& message);
    void OnCloseStarted();
    void OnClosed(std::optional<int> pendingErrorCode);
    void OnUrlChanged(const std::string& url);

    WebViewTemplate& _webViewTemplate;
    UILayers& _uiLayers;
    NativeUiHelper& _nativeUiHelper;
    Analytics::IAnalyticsController& _analyticsController;
    ScreenManager& _screenManager;
    UI::KeyboardVisibilityService& _keyboardVisibilityService;
    Settings _settings;

    Platform::Event<> _onLoadFinished;
    Platform::Event<const std::string&, const std::string&> _onWebViewIntentReceived;
    Platform::Event<std::optional<int>> _onWebViewClosed;

    WebView* _instance = nullptr;
    std::vector<Platform::Subscription> _instanceSubscriptions;
    std::unique_ptr<WebViewAnalyticsService> _webViewAnalyticsService;
    std::optional<Platform::TaskCompletionSource<bool>> _loadCompletionTokenSource;
    std::string _analyticsScreenId;
    std::string _webviewOpeningSource;
    std::string _currentUrl;
    std::function<void()> _webViewLoadedCallback;
    WebViewFakeScreen* _fakeScreen = nullptr;
    Platform::Subscription _fakeScreenFocus;

    // Counts the opens, so an open that another has replaced notices it after each wait.
    std::uint64_t _openCount = 0;
    std::unique_ptr<Platform::CancellationTokenSource> _openTimeouts;
    Platform::Task<> _firstLoadWatch;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane
