#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/Component.h"
#include "platform/webview/IWebView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class TemplateRegistry;
} // namespace Platform

namespace Orvane {

class WebViewPanel;

// The one in-app web view: the platform's view below an optional bar, slid in and out, with the
// page's callbacks turned into events. Pages talk to the app only from the top frame of the
// community's origin; camera access is for that origin alone.
class WebView : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "WebView";
    static constexpr std::string_view TemplatePath = "Overlays/WebView";
    static constexpr float AnimationDuration = 0.3f;
    static constexpr std::string_view UrlPrefix = "url:";
    static constexpr std::string_view UrlChangedPrefix = "urlChanged:";
    // Longer address reports are dropped: no real address comes near it.
    static constexpr std::size_t MaxReportedUrlLength = std::size_t{64} * 1024;

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

    // Resolves the platform's web views and the community root.
    void Inject(Platform::Container& container) override;
    // What Inject resolves, for a view made without a container.
    void SetPlatform(Platform::IWebViewFactory& factory, std::string communityUrl);
    void SetViews(WebViewPanel* panel, Platform::Node* background);

    // Completes once the platform's view reports that it is initialised.
    Platform::Task<> Init(bool isPanelEnabled, bool isDebugEnabled);
    void Load(const std::string& url);
    void OpenHtml(const std::string& html);
    void Reload();
    bool IsVisible() const;
    // The device's back key: history back, or closing on the first page.
    void ProcessBackButton();
    Platform::Task<> Close();
    Platform::Task<> ShowAsync();
    Platform::Task<> HideAsync();

    Platform::Event<const std::string&>& OnJavaScriptExecuted() { return _onJavaScriptExecuted; }
    // (message, address)
    Platform::Event<const std::string&, const std::string&>& OnError() { return _onError; }
    Platform::Event<const std::string&, const std::string&>& OnHttpError() { return _onHttpError; }
    Platform::Event<const std::string&>& OnStarted() { return _onStarted; }
    Platform::Event<const std::string&>& OnLoaded() { return _onLoaded; }
    Platform::Event<const std::string&>& OnUrlChanged() { return _onUrlChanged; }
    Platform::Event<>& OnCloseStarted() { return _onCloseStarted; }
    Platform::Event<std::optional<int>>& OnClosed() { return _onClosed; }
    Platform::Event<>& OnAllPermissionsDenied() { return _onAllPermissionsDenied; }

    // The platform's view (null before Init).
    Platform::IWebView* PlatformView() const { return _webViewObject.get(); }
    WebViewPanel* Panel() const { return _webViewPanel; }
    const std::string& CurrentUrl() const { return _currentUrl; }
    std::optional<int> PendingErrorCode() const { return _pendingErrorCode; }
    bool IsCloseInProgress() const { return _isCloseInProgress; }

    // The script that makes in-page navigation report "urlChanged:" + the address.
    static std::string UrlListenerScript();
    // The script that gives the page the screen's safe-area insets (screen pixels).
    static std::string SafeAreaScript(float topInset, float bottomInset);
    // An inset as the page receives it: "0.###" in the invariant culture.
    static std::string FormatInset(float value);
    // The status of an HTTP error callback; none when the text is not a whole number.
    static std::optional<int> ParseStatus(const std::string& message);

    void OnDestroy() override;

private:
    void InvokeOnJavaScriptExecuted(const Platform::WebViewMessage& message);
    void InvokeOnError(const std::string& message);
    void InvokeOnHttpError(const std::string& message);
    void InvokeOnLoaded(const std::string& url);
    void InvokeOnStarted(const std::string& url);
    // Only the community's top frame may talk to the app; anything else is logged without its text.
    bool IsAccepted(const Platform::WebViewMessage& message) const;
    void CreatePlatformView();
    void AllowCameraForTheCommunity();
    void InjectPageScripts();
    void SetTopMargin(int top);
    void OnBackButtonPressed();
    void OnReloadButtonPressed();
    void OnCloseButtonPressed();
    // Slides the view's top edge from `from` to `to` (screen pixels); false when the view went away.
    Platform::Task<bool> TweenTopMargin(int from, int to);
    void SetBarShown(bool shown);

    Platform::IWebViewFactory* _factory = nullptr;
    std::string _communityOrigin;

    std::unique_ptr<Platform::IWebView> _webViewObject;
    WebViewPanel* _webViewPanel = nullptr;
    Platform::Node* _background = nullptr;
    int _topMargin = 0;
    bool _isCloseInProgress = false;
    std::string _currentUrl;
    bool _redirectListenerInjected = false;
    bool _safeAreaInjected = false;
    bool _isDebugEnabled = false;
    std::optional<int> _pendingErrorCode;
    std::optional<Platform::TaskCompletionSource<bool>> _hideCompletionSource;
    bool _isPanelEnabled = false;

    Platform::Event<const std::string&> _onJavaScriptExecuted;
    Platform::Event<const std::string&, const std::string&> _onError;
    Platform::Event<const std::string&, const std::string&> _onHttpError;
    Platform::Event<const std::string&> _onStarted;
    Platform::Event<const std::string&> _onLoaded;
    Platform::Event<const std::string&> _onUrlChanged;
    Platform::Event<> _onCloseStarted;
    Platform::Event<std::optional<int>> _onClosed;
    Platform::Event<> _onAllPermissionsDenied;
    Platform::Subscription _panelBack;
    Platform::Subscription _panelReload;
    Platform::Subscription _panelClose;
};

} // namespace Orvane
