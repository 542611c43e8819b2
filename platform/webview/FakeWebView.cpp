/*
 * Records what the view is asked and plays the browser by raising the stored callbacks. LoadUrl
 * and LoadHtml add to the record and the history; CompleteLoad then reports the address at the
 * history index, called by a test or, in autoRespond mode, through Later. Callbacks arrive with
 * Init, and one that is unset is skipped. View and factory point at each other, and whichever dies
 * first clears the other's pointer.
 */
#include "platform/webview/FakeWebView.h"

#include "platform/runtime/Loop.h"

#include <algorithm>
#include <utility>

namespace Platform {

FakeWebView::FakeWebView(FakeWebViewFactory* factory, bool autoRespond) : _factory(factory), _autoRespond(autoRespond)
{
}

FakeWebView::~FakeWebView()
{
    if (_factory != nullptr)
        _factory->Forget(this);
}

void FakeWebView::Later(std::function<void()> fn)
{
    Loop* loop = Loop::Current();
    if (loop == nullptr) {
        fn();
        return;
    }
    // The token is checked before fn runs because callers capture `this`, which would dangle once
    // the view is destroyed.
    loop->Post([token = _lifetime.Token(), fn = std::move(fn)] {
        if (!token.IsCancellationRequested())
            fn();
    });
}

void FakeWebView::Init(WebViewCallbacks callbacks, WebViewSettings settings)
{
    _initCalled = true;
    _callbacks = std::move(callbacks);
    _settings = std::move(settings);
    if (_autoRespond)
        _initialized = true;
}

void FakeWebView::SetMargins(WebViewMargins margins)
{
    _margins = margins;
    ++_marginCalls;
}

void FakeWebView::LoadUrl(const std::string& url)
{
    _loads.push_back({url, std::nullopt});
    PushHistory(url);
    if (_autoRespond)
        Later([this] { CompleteLoad(); });
}

void FakeWebView::LoadHtml(const std::string& html, const std::string& baseUrl)
{
    const std::string url = baseUrl.empty() ? "about:blank" : baseUrl;
    _loads.push_back({url, html});
    PushHistory(url);
    if (_autoRespond)
        Later([this] { CompleteLoad(); });
}

void FakeWebView::EvaluateJs(const std::string& script, WebViewScriptResult done)
{
    _scripts.push_back(script);
    if (!done)
        return;
    // The answer is worked out now and only its delivery waits, so changing scriptAnswer
    // afterwards doesn't alter a result already on its way.
    std::optional<std::string> answer = scriptAnswer ? scriptAnswer(script) : std::nullopt;
    Later([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

void FakeWebView::GoBack()
{
    ++_backCalls;
    if (_historyIndex > 0)
        --_historyIndex;
}

void FakeWebView::Reload()
{
    ++_reloadCalls;
    if (_autoRespond)
        Later([this] { CompleteLoad(); });
}

std::string FakeWebView::Url() const
{
    return _historyIndex < 0 ? std::string() : _history[static_cast<std::size_t>(_historyIndex)];
}

void FakeWebView::CompleteLoad(int httpStatus)
{
    // Copied first, so a handler that navigates can't make started and loaded name different
    // addresses.
    const std::string url = Url();
    RaiseStarted(url);
    if (httpStatus >= 400)
        RaiseHttpStatus(httpStatus);
    RaiseLoaded(url);
}

void FakeWebView::RaiseStarted(const std::string& url)
{
    if (_callbacks.onStarted)
        _callbacks.onStarted(url);
}

void FakeWebView::RaiseLoaded(const std::string& url)
{
    if (_callbacks.onLoaded)
        _callbacks.onLoaded(url);
}

void FakeWebView::RaiseLoadError(const std::string& message)
{
    if (_callbacks.onError)
        _callbacks.onError(message);
}

void FakeWebView::RaiseHttpStatus(int status)
{
    if (_callbacks.onHttpError)
        _callbacks.onHttpError(std::to_string(status));
}

void FakeWebView::RaiseAllPermissionsDenied()
{
    if (_callbacks.onAllPermissionsDenied)
        _callbacks.onAllPermissionsDenied();
}

void FakeWebView::PostMessage(const std::string& text, bool isTopFrame, std::string origin)
{
    if (origin.empty())
        origin = WebViewOrigin(Url());
    if (_callbacks.onMessage)
        _callbacks.onMessage(WebViewMessage{text, isTopFrame, std::move(origin)});
}

// The index is -1 while nothing was loaded, so the resize gives 0 and the first entry lands at 0.
// With a, b, c and the index back at 0, pushing d keeps one entry, appends d and leaves a, d with
// index 1.
void FakeWebView::PushHistory(const std::string& url)
{
    // A new entry drops the forward part, as in a browser.
    _history.resize(static_cast<std::size_t>(_historyIndex) + 1);
    _history.push_back(url);
    ++_historyIndex;
}

bool FakeWebView::RequestCamera(const std::string& origin) const
{
    return _cameraDecision ? _cameraDecision(origin) : false;
}

FakeWebViewFactory::~FakeWebViewFactory()
{
    // Views may outlive the factory; without this their destructors would call Forget on a dead
    // object.
    for (FakeWebView* view : _live)
        view->_factory = nullptr;
}

std::unique_ptr<IWebView> FakeWebViewFactory::Create()
{
    ++_created;
    std::unique_ptr<FakeWebView> view(new FakeWebView(this, _autoRespond));
    _live.push_back(view.get());
    return view;
}

void FakeWebViewFactory::Forget(FakeWebView* view)
{
    // The rest keep their creation order, so Last() falls back to the next newest view.
    _live.erase(std::remove(_live.begin(), _live.end(), view), _live.end());
}

} // namespace Platform
