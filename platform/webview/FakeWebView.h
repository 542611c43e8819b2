#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/webview/IWebView.h"

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class FakeWebViewFactory;

// A web view without a browser engine: it records what it is asked to do and raises the page's
// callbacks only when a test (or, in autoRespond mode, the next frame) says so.
class FakeWebView final : public IWebView {
public:
    struct Load {
        std::string url;
        // Set for LoadHtml.
        std::optional<std::string> html;
    };

    ~FakeWebView() override;
    FakeWebView(const FakeWebView&) = delete;
    FakeWebView& operator=(const FakeWebView&) = delete;

    void Init(WebViewCallbacks callbacks, WebViewSettings settings) override;
    bool IsInitialized() const override { return _initialized; }
    void SetMargins(WebViewMargins margins) override;
    WebViewMargins Margins() const override { return _margins; }
    void SetVisibility(bool visible) override { _visible = visible; }
    bool GetVisibility() const override { return _visible; }
    void LoadUrl(const std::string& url) override;
    void LoadHtml(const std::string& html, const std::string& baseUrl) override;
    void EvaluateJs(const std::string& script, WebViewScriptResult done = nullptr) override;
    bool CanGoBack() const override { return _historyIndex > 0; }
    void GoBack() override;
    void Reload() override;
    void SetCameraAccessDecision(WebViewCameraDecision decide) override { _cameraDecision = std::move(decide); }
    std::string Url() const override;

    // --- what a test does as the engine and the page ---
    // The engine reports that it is initialised.
    void CompleteInit() { _initialized = true; }
    // The pending load finishes: started, then the HTTP error when `httpStatus` is 400 or more,
    // then loaded. Uses the current address.
    void CompleteLoad(int httpStatus = 200);
    void RaiseStarted(const std::string& url);
    void RaiseLoaded(const std::string& url);
    void RaiseLoadError(const std::string& message);
    void RaiseHttpStatus(int status);
    void RaiseAllPermissionsDenied();
    // An empty origin stands for the origin of the current address.
    void PostMessage(const std::string& text, bool isTopFrame = true, std::string origin = {});
    // The page moved to `url` in its history (pushState or a followed link).
    void PushHistory(const std::string& url);
    // A page of `origin` asks for the camera; returns the decision.
    bool RequestCamera(const std::string& origin) const;

    // --- what the view was asked ---
    bool WasInitialized() const { return _initCalled; }
    const WebViewCallbacks& Callbacks() const { return _callbacks; }
    const WebViewSettings& Settings() const { return _settings; }
    const std::vector<Load>& Loads() const { return _loads; }
    const std::vector<std::string>& Scripts() const { return _scripts; }
    int MarginCalls() const { return _marginCalls; }
    int BackCalls() const { return _backCalls; }
    int ReloadCalls() const { return _reloadCalls; }
    // What EvaluateJs answers (called with the script); unset: no value.
    std::function<std::optional<std::string>(const std::string& script)> scriptAnswer;

private:
    friend class FakeWebViewFactory;
    FakeWebView(FakeWebViewFactory* factory, bool autoRespond);
    // Runs fn on the next frame unless the view is gone by then (at once without a loop).
    void Later(std::function<void()> fn);

    FakeWebViewFactory* _factory;
    bool _autoRespond;
    bool _initCalled = false;
    bool _initialized = false;
    bool _visible = false;
    WebViewCallbacks _callbacks;
    WebViewSettings _settings;
    WebViewMargins _margins;
    WebViewCameraDecision _cameraDecision;
    std::vector<Load> _loads;
    std::vector<std::string> _scripts;
    std::vector<std::string> _history;
    int _historyIndex = -1;
    int _marginCalls = 0;
    int _backCalls = 0;
    int _reloadCalls = 0;
    CancellationTokenSource _lifetime;
};

// Makes fake web views and keeps track of the live ones, so a test can reach the view that the
// code under test created. With autoRespond (the app without a display) a view is initialised at
// once and each load completes on the next frame with status 200.
class FakeWebViewFactory final : public IWebViewFactory {
public:
    explicit FakeWebViewFactory(bool autoRespond = false) : _autoRespond(autoRespond) { }
    ~FakeWebViewFactory() override;
    FakeWebViewFactory(const FakeWebViewFactory&) = delete;
    FakeWebViewFactory& operator=(const FakeWebViewFactory&) = delete;

    std::unique_ptr<IWebView> Create() override;
    bool IsFake() const override { return true; }
    bool CompositeInto(std::vector<std::uint8_t>&, int, int) override { return false; }

    // The most recently created view that still lives, or null.
    FakeWebView* Last() const { return _live.empty() ? nullptr : _live.back(); }
    const std::vector<FakeWebView*>& Live() const { return _live; }
    int CreatedCount() const { return _created; }

private:
    friend class FakeWebView;
    void Forget(FakeWebView* view);

    bool _autoRespond;
    std::vector<FakeWebView*> _live;
    int _created = 0;
};

} // namespace Platform
