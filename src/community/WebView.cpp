/*
 * Runs one platform web view: creates it, slides it in and out through its top margin, and passes
 * its callbacks on as events. SetPlatform must come before Init, which creates the view; SetViews
 * must come before Init for the bar to take part. Page messages go through IsAccepted before they
 * count as address reports or reach listeners. Close hides the view and then reports the error
 * code collected on the way. The coroutines recheck the destroy token after a slide, because the
 * object may be gone by then.
 */
#include "src/community/WebView.h"

#include "platform/di/Container.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/Cancellation.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/tween/Tweens.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/community/WebViewPanel.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace Orvane {

using Logging::Vessik;

void WebView::Inject(Platform::Container& container)
{
    auto* factory = container.TryResolve<Platform::IWebViewFactory>();
    auto* endpoints = container.TryResolve<ServerEndpointsConfig>();
    // With either service missing the factory stays null, and Init then throws.
    if (factory && endpoints)
        SetPlatform(*factory, endpoints->UgmcUrl());
}

void WebView::SetPlatform(Platform::IWebViewFactory& factory, std::string communityUrl)
{
    _factory = &factory;
    // Only the origin is kept, because messages and camera requests are compared by origin, not by
    // full address.
    _communityOrigin = Platform::WebViewOrigin(communityUrl);
}

void WebView::SetViews(WebViewPanel* panel, Platform::Node* background)
{
    _webViewPanel = panel;
    _background = background;
}

Platform::Task<> WebView::Init(bool isPanelEnabled, bool isDebugEnabled)
{
    const Platform::CancellationToken token = DestroyCancellationToken();
    _isPanelEnabled = isPanelEnabled;
    _isDebugEnabled = isDebugEnabled;
    // Thrown inside a coroutine, so the error reaches whoever awaits the task.
    if (!_factory)
        throw std::logic_error("Unable to initialise the web view: the platform has no web views");

    CreatePlatformView();
    SetBarShown(isPanelEnabled);

    while (!_webViewObject->IsInitialized())
        co_await Platform::NextFrame(token);

    if (isPanelEnabled && _webViewPanel) {
        // The page starts right below the bar. The cast drops the fraction, so a bar 120.7 high
        // gives a margin of 120.
        _topMargin = static_cast<int>(_webViewPanel->GetNode().Transform().GetWorldRect().height);
        _webViewObject->SetMargins({0, _topMargin, 0, 0});
        _panelBack = _webViewPanel->OnBackButtonPressed().Subscribe([this] { OnBackButtonPressed(); });
        _panelClose = _webViewPanel->OnCloseButtonPressed().Subscribe([this] { OnCloseButtonPressed(); });
        _panelReload = _webViewPanel->OnReloadButtonPressed().Subscribe([this] { OnReloadButtonPressed(); });
    } else {
        // Later slides end at this margin, so without a bar the page fills the screen to the top.
        _topMargin = 0;
        _webViewObject->SetMargins({});
    }
    AllowCameraForTheCommunity();
}

void WebView::CreatePlatformView()
{
    _webViewObject = _factory->Create();
    Platform::WebViewCallbacks callbacks;
    // The callbacks capture this object, and OnDestroy releases its hold on the view that keeps
    // them.
    callbacks.onMessage = [this](const Platform::WebViewMessage& message) { InvokeOnJavaScriptExecuted(message); };
    callbacks.onError = [this](const std::string& message) { InvokeOnError(message); };
    callbacks.onHttpError = [this](const std::string& message) { InvokeOnHttpError(message); };
    callbacks.onLoaded = [this](const std::string& url) { InvokeOnLoaded(url); };
    callbacks.onStarted = [this](const std::string& url) { InvokeOnStarted(url); };
    callbacks.onAllPermissionsDenied = [this] { _onAllPermissionsDenied.Invoke(); };
    Platform::WebViewSettings settings;
    settings.transparent = false;
    settings.zoom = false;
    _webViewObject->Init(std::move(callbacks), std::move(settings));
}

// The decision holds its own copy of the origin, so a later SetPlatform has no effect on it until
// this runs again.
void WebView::AllowCameraForTheCommunity()
{
    // Only the community's own pages may use the camera; a page of any other origin that the
    // community links to or embeds is refused.
    _webViewObject->SetCameraAccessDecision([origin = _communityOrigin](const std::string& asking) {
        // Without the empty test, a page with no origin would match an unset community origin and
        // get the camera.
        const bool allowed = !origin.empty() && asking == origin;
        if (!allowed)
            Vessik::LogError("Camera access denied to a page of " + (asking.empty() ? "no origin" : asking),
                             LogChannel);
        return allowed;
    });
}

void WebView::Load(const std::string& url)
{
    // Recorded even when there is no view yet, since error events report this address.
    _currentUrl = url;
    if (_webViewObject)
        _webViewObject->LoadUrl(url);
}

void WebView::OpenHtml(const std::string& html)
{
    // The current address is not changed, so a later error still names the last one loaded or
    // reported.
    if (_webViewObject)
        _webViewObject->LoadHtml(html, {});
}

void WebView::Reload()
{
    if (_webViewObject && _webViewObject->IsInitialized())
        _webViewObject->Reload();
}

bool WebView::IsVisible() const
{
    return _webViewObject && _webViewObject->GetVisibility();
}

// Unlike the bar's back button, this closes the view when the page has no history left.
void WebView::ProcessBackButton()
{
    if (_isCloseInProgress || !_webViewObject)
        return;
    if (_webViewObject->CanGoBack())
        _webViewObject->GoBack();
    else
        Close().Forget();
}

Platform::Task<> WebView::Close()
{
    if (_isCloseInProgress)
        co_return;
    const Platform::CancellationToken token = DestroyCancellationToken();
    // Set before listeners run, so a listener that calls Close again returns at once and the
    // closed event is not raised twice.
    _isCloseInProgress = true;
    _onCloseStarted.Invoke();
    co_await HideAsync();
    if (token.IsCancellationRequested())
        co_return;
    _onClosed.Invoke(_pendingErrorCode);
}

Platform::Task<> WebView::ShowAsync()
{
    const Platform::CancellationToken token = DestroyCancellationToken();
    // A hide still sliding out would otherwise end after this show and leave the view hidden.
    if (_hideCompletionSource) {
        // The task is taken out first because HideAsync resets the field before it completes the
        // source.
        const Platform::Task<bool> hiding = _hideCompletionSource->GetTask();
        co_await hiding;
        if (token.IsCancellationRequested())
            co_return;
    }
    // InvokeOnLoaded may have made the view visible already; then no slide runs.
    if (!_webViewObject || IsVisible())
        co_return;
    _webViewObject->SetVisibility(true);
    // On a screen 2000 high with a bar of 120, the margin runs from 2000 down to 120, so the page
    // rises from the bottom edge.
    const bool completed = co_await TweenTopMargin(Platform::Screen::Height(), _topMargin);
    if (token.IsCancellationRequested() || !completed)
        co_return;
    if (_isPanelEnabled)
        SetBarShown(true);
}

Platform::Task<> WebView::HideAsync()
{
    const Platform::CancellationToken token = DestroyCancellationToken();
    // A second hide waits for the first. It then usually finds the view invisible and ends, but
    // slides it out itself if the first was cut short.
    if (_hideCompletionSource) {
        const Platform::Task<bool> hiding = _hideCompletionSource->GetTask();
        co_await hiding;
        if (token.IsCancellationRequested())
            co_return;
    }
    if (!IsVisible())
        co_return;
    SetBarShown(false);
    // The local copy is what completes the waiters after the slide, since the field cannot be
    // touched once the object is destroyed.
    Platform::TaskCompletionSource<bool> source;
    _hideCompletionSource = source;
    const bool completed = co_await TweenTopMargin(_topMargin, Platform::Screen::Height());
    if (token.IsCancellationRequested()) {
        source.TrySetResult(false);
        co_return;
    }
    if (completed)
        _webViewObject->SetVisibility(false);
    // Reset before completing, because a resumed waiter may start another hide and store a new
    // source, which a later reset would erase.
    _hideCompletionSource.reset();
    source.TrySetResult(completed);
}

Platform::Task<bool> WebView::TweenTopMargin(int from, int to)
{
    const Platform::CancellationToken token = DestroyCancellationToken();
    // A slide that is still running gives way to the new one.
    Platform::Tweens::Kill(this);
    // Applied at once, so the view does not stay at its old place until the first tick of the
    // slide.
    SetTopMargin(from);
    Platform::Tween tween =
        Platform::Tweens::Virtual(static_cast<float>(from), static_cast<float>(to), AnimationDuration,
                                  [this](float top) { SetTopMargin(static_cast<int>(top)); });
    // The target is what lets Kill find this slide, and the link ties it to the node's life.
    tween.SetEase(Platform::Ease::OutCubic).SetTarget(this).SetLink(GetNode());
    const bool completed = co_await tween.AwaitCompletion();
    if (token.IsCancellationRequested())
        co_return false;
    // Ticks truncate to whole pixels, so a last step of 119.9 would leave 119; this lands exactly
    // on the target.
    if (completed)
        SetTopMargin(to);
    co_return completed;
}

void WebView::SetTopMargin(int top)
{
    if (!_webViewObject)
        return;
    Platform::WebViewMargins margins = _webViewObject->Margins();
    // Ticks that fall on the same whole pixel do not reach the platform view. The other three
    // margins keep their values.
    if (margins.top == top)
        return;
    margins.top = top;
    _webViewObject->SetMargins(margins);
}

void WebView::SetBarShown(bool shown)
{
    if (_webViewPanel)
        _webViewPanel->GetNode().SetActive(shown);
    if (_background)
        _background->SetActive(shown);
}

// Takes a message only from the top frame of a community page and only as valid UTF-8. The log
// gives the size and the origin, not the text.
bool WebView::IsAccepted(const Platform::WebViewMessage& message) const
{
    const std::string what = "Unable to accept a page message of " + std::to_string(message.text.size()) + " bytes";
    const std::string origin = message.origin.empty() ? std::string("a page without origin") : message.origin;
    if (!message.isTopFrame) {
        Vessik::LogError(what + ": it came from a sub-frame of " + origin, LogChannel);
        return false;
    }
    // With no community origin set, every message is refused, including one that has no origin
    // itself.
    if (_communityOrigin.empty() || message.origin != _communityOrigin) {
        Vessik::LogError(what + ": it came from " + origin + ", not from the community", LogChannel);
        return false;
    }
    if (!Utf8::IsValid(message.text)) {
        Vessik::LogError(what + ": it is not valid UTF-8", LogChannel);
        return false;
    }
    return true;
}

void WebView::InvokeOnJavaScriptExecuted(const Platform::WebViewMessage& message)
{
    if (!IsAccepted(message))
        return;
    const std::string& text = message.text;
    // The prefix may stand anywhere in the text, and all that follows it is the address.
    // UrlChangedPrefix is looked for only when UrlPrefix is absent.
    std::size_t found = text.find(UrlPrefix);
    std::size_t prefixLength = UrlPrefix.size();
    if (found == std::string::npos) {
        found = text.find(UrlChangedPrefix);
        prefixLength = UrlChangedPrefix.size();
    }
    if (found == std::string::npos) {
        _onJavaScriptExecuted.Invoke(text);
        return;
    }
    std::string url = text.substr(found + prefixLength);
    // An overlong report is dropped before the current address changes, and listeners do not hear
    // of it.
    if (url.size() > MaxReportedUrlLength) {
        Vessik::LogError("Unable to accept an address report of " + std::to_string(url.size()) + " bytes", LogChannel);
        return;
    }
    _currentUrl = url;
    _onUrlChanged.Invoke(url);
}

void WebView::InvokeOnError(const std::string& message)
{
    // Zero stands for a failure without an HTTP status. An earlier code is kept, so the first
    // failure is the one reported at closing.
    if (!_pendingErrorCode)
        _pendingErrorCode = 0;
    // Copied because a listener may load another page and so change the field while the event is
    // still running.
    const std::string url = _currentUrl;
    _onError.Invoke(message, url);
}

void WebView::InvokeOnHttpError(const std::string& message)
{
    const int code = ParseStatus(message).value_or(0);
    // The first code stays unless a 503 comes: 404 then 503 gives 503, and 503 then 404 stays 503.
    // A message that is not a number counts as 0.
    if (!_pendingErrorCode || code == 503)
        _pendingErrorCode = code;
    const std::string url = _currentUrl;
    _onHttpError.Invoke(message, url);
}

void WebView::InvokeOnLoaded(const std::string& url)
{
    InjectPageScripts();
    // A loaded page becomes visible even if ShowAsync has not run.
    if (_webViewObject)
        _webViewObject->SetVisibility(true);
    _onLoaded.Invoke(url);
}

void WebView::InvokeOnStarted(const std::string& url)
{
    _onStarted.Invoke(url);
}

void WebView::InjectPageScripts()
{
    if (!_webViewObject)
        return;
    if (!_redirectListenerInjected) {
        _redirectListenerInjected = true;
        _webViewObject->EvaluateJs(UrlListenerScript());
    }
    if (!_safeAreaInjected) {
        _safeAreaInjected = true;
        const Platform::Rect safeArea = Platform::Screen::SafeArea();
        // The safe area is measured from the bottom edge. On a screen 2000 high, y 60 and height
        // 1840 give a top inset of 100 and a bottom inset of 60.
        const float top = static_cast<float>(Platform::Screen::Height()) - (safeArea.y + safeArea.height);
        _webViewObject->EvaluateJs(SafeAreaScript(top, safeArea.y));
    }
}

// With no history left this does nothing; leaving the view is the close button's part.
void WebView::OnBackButtonPressed()
{
    if (_isCloseInProgress || !_webViewObject)
        return;
    if (_webViewObject->CanGoBack())
        _webViewObject->GoBack();
}

void WebView::OnReloadButtonPressed()
{
    if (!_isCloseInProgress)
        Reload();
}

void WebView::OnCloseButtonPressed()
{
    if (!_isCloseInProgress)
        Close().Forget();
}

void WebView::OnDestroy()
{
    // The slide is stopped first, so no tick runs while the view is being released.
    Platform::Tweens::Kill(this);
    _panelBack.Reset();
    _panelClose.Reset();
    _panelReload.Reset();
    _webViewObject.reset();
}

std::optional<int> WebView::ParseStatus(const std::string& message)
{
    int status = 0;
    const auto [end, error] = std::from_chars(message.data(), message.data() + message.size(), status);
    // The whole text must be a number that fits: "404" gives 404, while "404 Not Found" and an
    // overflowing number give nothing.
    if (message.empty() || error != std::errc() || end != message.data() + message.size())
        return std::nullopt;
    return status;
}

std::string WebView::FormatInset(float value)
{
    // An infinity or NaN would be written as a word and break the script it goes into.
    if (!std::isfinite(value))
        return "0";
    // "0.###": at most three decimals, no trailing zeros, a leading "0" kept.
    char text[64];
    // The largest float needs 39 digits before the point, so 64 characters are enough.
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    std::string formatted = text;
    // The point stops the trimming, so 100.000 becomes "100." and then "100", while 47.500 becomes
    // "47.5". A tiny negative value shrinks to "-0" and is turned into "0".
    while (!formatted.empty() && formatted.back() == '0')
        formatted.pop_back();
    if (!formatted.empty() && formatted.back() == '.')
        formatted.pop_back();
    if (formatted == "-0")
        formatted = "0";
    return formatted;
}

std::string WebView::UrlListenerScript()
{
    const std::string bridge(Platform::WebViewBridgeObject);
    // pushState and replaceState raise no popstate event, so both are wrapped; popstate covers
    // moves through history. The original runs first, so the reported address is the new one. The
    // window and wrapper marks keep a second run on the same page from reporting twice. The prefix
    // is what InvokeOnJavaScriptExecuted recognises.
    return R"JS((function () {
  if (window.__quilloraUrlListener) return;
  window.__quilloraUrlListener = true;
  function report() {
    var bridge = window[')JS" +
           bridge + R"JS('];
    if (bridge && bridge.postMessage) bridge.postMessage(')JS" +
           std::string(UrlChangedPrefix) +
           R"JS(' + document.location.href);
  }
  ['pushState', 'replaceState'].forEach(function (name) {
    var original = history[name];
    if (!original || original.__quilloraWrapped) return;
    var wrapped = function () {
      var result = original.apply(this, arguments);
      report();
      return result;
    };
    wrapped.__quilloraWrapped = true;
    history[name] = wrapped;
  });
  window.addEventListener('popstate', report);
})();)JS";
}

std::string WebView::SafeAreaScript(float topInset, float bottomInset)
{
    const std::string bridge(Platform::WebViewBridgeObject);
    // Insets come in device pixels and CSS wants its own, so they are divided by the pixel ratio:
    // 132 at ratio 3 gives 44px. A missing ratio counts as 1. An exception is caught and posted as
    // text, so it reaches the app as a page message. The values are applied again on resize,
    // rotation and page show, with the ratio read anew.
    return R"JS((function () {
  function post(text) {
    var bridge = window[')JS" +
           bridge + R"JS('];
    if (bridge && bridge.postMessage) bridge.postMessage(text);
  }
  function apply() {
    try {
      var ratio = window.devicePixelRatio || 1;
      var top = )JS" +
           FormatInset(topInset) +
           R"JS( / ratio;
      var bottom = )JS" +
           FormatInset(bottomInset) +
           R"JS( / ratio;
      post('safe area, top = ' + top + ', bottom = ' + bottom);
      var root = document.documentElement;
      root.style.setProperty('--safe-area-inset-top', top + 'px');
      root.style.setProperty('--safe-area-inset-bottom', bottom + 'px');
    } catch (e) {
      post('safe area exception = ' + e.message);
    }
  }
  apply();
  ['resize', 'orientationchange', 'pageshow'].forEach(function (name) {
    window.addEventListener(name, apply, true);
  });
})();)JS";
}

} // namespace Orvane
