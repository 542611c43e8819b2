/*
 * Opens one web view at a time and keeps it in step with the screen stack and analytics. OpenAsync
 * replaces any earlier view, waits for Init and the first page under two time limits, then puts a
 * fake screen on the stack. The view's events arrive through SubscribeTo and settle the pending
 * load, report analytics or close. Focus on the fake screen shows and hides the view. _openCount
 * numbers the opens, so a resumed coroutine can see that a newer one has replaced it.
 */
#include "src/community/WebViewService.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/scene/Node.h"
#include "src/community/WebView.h"
#include "src/community/WebViewAnalyticsService.h"
#include "src/community/WebViewFakeScreen.h"
#include "src/community/WebViewOpenSource.h"
#include "src/community/WebViewTemplate.h"
#include "src/community/WebViewUrlMask.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/NativeUiHelper.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"
#include "src/ui/keyboard/KeyboardVisibilityService.h"

#include <utility>

namespace Orvane {

using Logging::Vessik;

namespace {

// to_string gives six decimals, so trailing zeros and a bare point are cut: 2.5 goes from
// "2.500000" to "2.5 s", and 15 from "15.000000" through "15." to "15 s".
std::string Seconds(double seconds)
{
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text + " s";
}

} // namespace

WebViewService::WebViewService(Dependencies dependencies, Settings settings)
    : _webViewTemplate(dependencies.webViewTemplate), _uiLayers(dependencies.uiLayers),
      _nativeUiHelper(dependencies.nativeUiHelper), _analyticsController(dependencies.analyticsController),
      _screenManager(dependencies.screenManager), _keyboardVisibilityService(dependencies.keyboardVisibilityService),
      _settings(settings)
{
}

WebViewService::~WebViewService()
{
    // Cancelled first: an open that resumes during the steps below sees its token cancelled and
    // throws without touching this object.
    _lifetime.Cancel();
    _openTimeouts.reset();
    CancelPendingLoad();
    _instanceSubscriptions.clear();
    _fakeScreenFocus.Reset();
}

// Must run before the first open: the event handlers use the analytics service without a null
// check.
void WebViewService::Initialize()
{
    _webViewAnalyticsService = std::make_unique<WebViewAnalyticsService>(_analyticsController, _screenManager);
    _screenManager.RegisterCustomScreenManager<WebViewFakeScreen>(*this);
}

Platform::Task<> WebViewService::OpenAsync(std::string url, std::string analyticsScreenId,
                                           std::string webviewOpeningSource, bool isPanelEnabled, bool isDebugEnabled,
                                           std::function<void()> onLoadedCallback)
{
    // A local copy, because the service may be gone when a wait below ends; the checks after the
    // waits read it before any member.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    // Counted first: the replaced open may resume inside the cancellations below.
    const std::uint64_t open = ++_openCount;
    _webViewLoadedCallback = std::move(onLoadedCallback);
    _currentUrl = url;
    _analyticsScreenId = std::move(analyticsScreenId);
    _webviewOpeningSource = std::move(webviewOpeningSource);
    CloseFakeScreen();
    DestroyInstance();
    CancelPendingLoad();
    // The member gets a copy that shares this source's state, so a handler can empty the member
    // and settle the load while this coroutine still waits on its own copy.
    Platform::TaskCompletionSource<bool> load;
    _loadCompletionTokenSource = load;
    _openTimeouts = std::make_unique<Platform::CancellationTokenSource>();
    const Platform::CancellationToken timeouts = _openTimeouts->Token();

    WebView& view = _webViewTemplate.Instantiate(_uiLayers.Overlay());
    _instance = &view;
    SubscribeTo(view);

    const Platform::Task<> init = view.Init(isPanelEnabled, isDebugEnabled);
    std::vector<Platform::Task<>> initOrTimeout{init, Platform::Delay(_settings.initTimeoutSeconds * 1000.0, timeouts)};
    co_await Platform::WhenAny(std::move(initOrTimeout));
    // Stops when the service is gone, a newer open has begun, or the wait was cancelled with Init
    // still pending. Without the last case a cancelled delay would be taken for a timeout below.
    if (lifetime.IsCancellationRequested() || open != _openCount ||
        (!init.IsCompleted() && timeouts.IsCancellationRequested()))
        throw Platform::OperationCanceledException();
    if (!init.IsCompleted()) {
        Vessik::LogError("Unable to open the web view: it was not initialised within " +
                             Seconds(_settings.initTimeoutSeconds),
                         LogChannel);
        _webViewLoadedCallback = nullptr;
        CancelPendingLoad();
        DestroyInstance();
        throw WebViewLoadException("The web view was not initialised in time");
    }
    co_await init;

    _firstLoadWatch = WatchFirstLoad(open, timeouts);
    view.Load(url);
    const Platform::Task<bool> loaded = load.GetTask();
    co_await loaded;
    if (lifetime.IsCancellationRequested() || open != _openCount)
        throw Platform::OperationCanceledException();
    // Only a loaded page gets a screen on the stack; an open that failed or was replaced has
    // thrown by now.
    CreateFakeScreen();
}

void WebViewService::SubscribeTo(WebView& view)
{
    _instanceSubscriptions.push_back(view.OnStarted().Subscribe([this](const std::string& u) { OnStarted(u); }));
    _instanceSubscriptions.push_back(view.OnLoaded().Subscribe([this](const std::string& u) { OnLoaded(u); }));
    _instanceSubscriptions.push_back(
        view.OnError().Subscribe([this](const std::string& m, const std::string& u) { OnError(m, u); }));
    _instanceSubscriptions.push_back(
        view.OnHttpError().Subscribe([this](const std::string& m, const std::string& u) { OnHttpError(m, u); }));
    _instanceSubscriptions.push_back(
        view.OnJavaScriptExecuted().Subscribe([this](const std::string& m) { OnJavaScriptExecuted(m); }));
    _instanceSubscriptions.push_back(view.OnClosed().Subscribe([this](std::optional<int> code) { OnClosed(code); }));
    _instanceSubscriptions.push_back(view.OnCloseStarted().Subscribe([this] { OnCloseStarted(); }));
    _instanceSubscriptions.push_back(view.OnUrlChanged().Subscribe([this](const std::string& u) { OnUrlChanged(u); }));
    _instanceSubscriptions.push_back(
        view.OnAllPermissionsDenied().Subscribe([this] { _nativeUiHelper.ShowSettingsPopup(); }));
}

Platform::Task<> WebViewService::WatchFirstLoad(std::uint64_t open, Platform::CancellationToken token)
{
    co_await Platform::Delay(_settings.firstLoadTimeoutSeconds * 1000.0, token);
    // Does nothing when a newer open owns the shared state, or when the load was already settled
    // and its source taken.
    if (open != _openCount || !_loadCompletionTokenSource)
        co_return;
    Vessik::LogError("Unable to open " + WebViewUrlMask::MaskTokens(_currentUrl) + ": the page did not load within " +
                         Seconds(_settings.firstLoadTimeoutSeconds),
                     LogChannel);
    FailPendingLoad("The page did not load in time");
    _webViewLoadedCallback = nullptr;
    CloseWebView();
}

void WebViewService::CloseWebView()
{
    // Close only starts here: OnCloseStarted reports it and closes the fake screen, and OnClosed
    // destroys the view.
    if (_instance)
        _instance->Close().Forget();
}

void WebViewService::Reload()
{
    if (_instance)
        _instance->Reload();
}

void WebViewService::ProcessBackButtonPress()
{
    if (!_instance)
        return;
    bool keyboardVisible = false;
    // With the keyboard up, the first press only hides it and the next one reaches the page. An
    // unknown visibility counts as hidden.
    if (_keyboardVisibilityService.TryGetIsVisible(keyboardVisible) && keyboardVisible) {
        _keyboardVisibilityService.HideKeyboard();
        return;
    }
    _instance->ProcessBackButton();
}

void WebViewService::CloseExternally()
{
    if (!_fakeScreen)
        return;
    // The focus handler stays: the focus the fake screen loses hides the web view.
    WebViewFakeScreen* screen = std::exchange(_fakeScreen, nullptr);
    _screenManager.CloseScreen(*screen, false, false);
}

void WebViewService::DestroyInstance()
{
    if (!_instance)
        return;
    // Unsubscribed first, so events the view raises while it is destroyed no longer reach the
    // service.
    _instanceSubscriptions.clear();
    _instance->GetNode().Destroy();
    _instance = nullptr;
}

void WebViewService::CancelPendingLoad()
{
    if (_openTimeouts)
        _openTimeouts->Cancel();
    // The member is emptied before the load is settled, because settling may resume the waiting
    // open, and its caller may start another open that stores a new source here.
    if (auto load = std::exchange(_loadCompletionTokenSource, std::nullopt))
        load->TrySetCanceled();
}

void WebViewService::FailPendingLoad(const std::string& message)
{
    if (_openTimeouts)
        _openTimeouts->Cancel();
    if (auto load = std::exchange(_loadCompletionTokenSource, std::nullopt))
        load->TrySetException(std::make_exception_ptr(WebViewLoadException(message)));
}

void WebViewService::CreateFakeScreen()
{
    if (_fakeScreen) {
        Vessik::LogError("Unexpected WebViewFakeScreen is not null", LogChannel);
        return;
    }
    _fakeScreen = _screenManager.CreateScreen<WebViewFakeScreen>();
    // Subscribed after creation, so focus the screen gains while it is created does not count as a
    // return to the web view.
    if (_fakeScreen)
        _fakeScreenFocus =
            _fakeScreen->OnFocusChanged().Subscribe([this](bool focused) { OnFakeScreenFocusChanged(focused); });
}

void WebViewService::CloseFakeScreen()
{
    if (!_fakeScreen)
        return;
    // Dropped before closing, unlike in CloseExternally, so the lost focus does not hide the view.
    _fakeScreenFocus.Reset();
    std::exchange(_fakeScreen, nullptr)->CloseScreen();
}

void WebViewService::OnFakeScreenFocusChanged(bool focused)
{
    if (!_instance)
        return;
    if (!focused) {
        _instance->HideAsync().Forget();
        return;
    }
    // Focus came back from another screen. The source changes from, say, "open_ugmc_button" to
    // "screen_stack", so SendOnce sees a new context and sends the event.
    _instance->ShowAsync().Forget();
    _analyticsScreenId = _screenManager.PreviousScreenAnalyticsId();
    _webviewOpeningSource = std::string(WebViewOpenSource::ScreenStack);
    _webViewAnalyticsService->SendLoadedAnalytics(_currentUrl, _webviewOpeningSource, _analyticsScreenId);
}

void WebViewService::OnStarted(const std::string&)
{
    _webViewAnalyticsService->SendStartAnalytics(_currentUrl, _webviewOpeningSource, _analyticsScreenId);
}

void WebViewService::OnLoaded(const std::string&)
{
    // Runs for later pages too, but the pending load and the callback are each taken once, so only
    // the first load completes the open and calls back.
    _onLoadFinished.Invoke();
    if (_openTimeouts)
        _openTimeouts->Cancel();
    if (auto load = std::exchange(_loadCompletionTokenSource, std::nullopt))
        load->TrySetResult(true);
    _webViewAnalyticsService->SendLoadedAnalytics(_currentUrl, _webviewOpeningSource, _analyticsScreenId);
    if (auto callback = std::exchange(_webViewLoadedCallback, nullptr))
        callback();
}

void WebViewService::OnError(const std::string& message, const std::string& url)
{
    Vessik::LogError("Error, message = " + WebViewUrlMask::MaskTokens(message) +
                         ", url = " + WebViewUrlMask::MaskTokens(url),
                     LogChannel);
    CloseWebView();
    FailPendingLoad(message);
    _webViewLoadedCallback = nullptr;
}

void WebViewService::OnHttpError(const std::string& message, const std::string& url)
{
    if (const std::optional<int> status = WebView::ParseStatus(message)) {
        Vessik::LogError("HttpError, status = " + std::to_string(*status) +
                             ", url = " + WebViewUrlMask::MaskTokens(url),
                         LogChannel);
        // A 503 closes the view, a 404 leaves it up. Either way a pending first load fails below.
        if (*status > 499)
            CloseWebView();
    } else {
        Vessik::LogError("HttpError, message = " + WebViewUrlMask::MaskTokens(message) +
                             ", url = " + WebViewUrlMask::MaskTokens(url),
                         LogChannel);
    }
    FailPendingLoad(message);
    _webViewLoadedCallback = nullptr;
}

void WebViewService::OnJavaScriptExecuted(const std::string& message)
{
    // Intents only report the address; its sign-in token stays with the load.
    _onWebViewIntentReceived.Invoke(message, WebViewUrlMask::MaskTokens(_currentUrl));
}

void WebViewService::OnCloseStarted()
{
    // Reported before the fake screen closes, since the report reads the top screen of the stack.
    _webViewAnalyticsService->ProcessOnWebViewClosed();
    CloseFakeScreen();
}

void WebViewService::OnClosed(std::optional<int> pendingErrorCode)
{
    // Destroyed before the event, because a handler may open the next web view, which a later
    // destroy would remove.
    DestroyInstance();
    _onWebViewClosed.Invoke(pendingErrorCode);
}

void WebViewService::OnUrlChanged(const std::string& url)
{
    _currentUrl = url;
    _webViewAnalyticsService->SendUrlChanged(url);
}

} // namespace Orvane
