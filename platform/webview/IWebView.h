#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// What a page calls to post a message to the app: window.quillora.postMessage(text). Only the top
// frame has it; the text is turned into a string.
inline constexpr std::string_view WebViewBridgeObject = "quillora";

// One message a page posted through the bridge.
struct WebViewMessage {
    std::string text;
    // Posted by the page's top frame; sub-frames have no bridge, so the real web view only ever
    // delivers true here. Kept per message so that a caller never has to assume it.
    bool isTopFrame = true;
    // The posting document's origin as WebViewOrigin gives it, taken from the engine at the time
    // of posting, never from anything the page says about itself.
    std::string origin;
};

// The page's callbacks. Each runs on the main thread, never inside the call that caused it.
struct WebViewCallbacks {
    std::function<void(const WebViewMessage& message)> onMessage;
    // A navigation of the main frame began (the address it goes to).
    std::function<void(const std::string& url)> onStarted;
    // The main frame finished loading; not raised for a load that failed.
    std::function<void(const std::string& url)> onLoaded;
    // The main frame's load failed (no answer, refused, bad address): the engine's text.
    std::function<void(const std::string& message)> onError;
    // The main frame was answered with an HTTP status of 400 or more: the status as decimal text.
    // Raised before that page's onLoaded.
    std::function<void(const std::string& status)> onHttpError;
    // The system refused every permission a page asked for (the desktop has no such dialog, so
    // only the fake raises it).
    std::function<void()> onAllPermissionsDenied;
};

struct WebViewSettings {
    bool transparent = false;
    bool zoom = false;
    // Empty: the engine's default user agent.
    std::string userAgent;
};

// Offsets of the view from the edges of the screen, in Screen pixels.
struct WebViewMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const WebViewMargins&) const = default;
};

// Whether a page of `origin` may use the camera; unset means no.
using WebViewCameraDecision = std::function<bool(const std::string& origin)>;
// The script's completion value as text (a string as is, anything else as the engine writes it);
// empty when the script threw. Not called once the view is destroyed.
using WebViewScriptResult = std::function<void(std::optional<std::string> result)>;

// One embedded web view. Created hidden and not initialised; Init starts it and IsInitialized
// says when it is ready. Main thread only.
class IWebView {
public:
    virtual ~IWebView() = default;

    virtual void Init(WebViewCallbacks callbacks, WebViewSettings settings) = 0;
    virtual bool IsInitialized() const = 0;

    virtual void SetMargins(WebViewMargins margins) = 0;
    virtual WebViewMargins Margins() const = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual bool GetVisibility() const = 0;

    virtual void LoadUrl(const std::string& url) = 0;
    // An HTML text with `baseUrl` as its address (empty: about:blank).
    virtual void LoadHtml(const std::string& html, const std::string& baseUrl) = 0;
    // Runs in the page's own script world, top frame.
    virtual void EvaluateJs(const std::string& script, WebViewScriptResult done = nullptr) = 0;

    virtual bool CanGoBack() const = 0;
    virtual void GoBack() = 0;
    virtual void Reload() = 0;

    // Asked for each camera (or camera and microphone) request of a page.
    virtual void SetCameraAccessDecision(WebViewCameraDecision decide) = 0;

    // The main frame's real address as the engine has it (after redirects and pushState).
    virtual std::string Url() const = 0;
};

// Makes the web views; bound once per process. The app obtains it from the project container.
class IWebViewFactory {
public:
    virtual ~IWebViewFactory() = default;

    virtual std::unique_ptr<IWebView> Create() = 0;
    // True for the stand-in without a browser engine (no display).
    virtual bool IsFake() const = 0;
    // Draws each visible view's own picture of its page over `rgba` (rows from the top, the
    // screen's pixels) at its margins, for screenshots. Returns whether anything was drawn.
    virtual bool CompositeInto(std::vector<std::uint8_t>& rgba, int width, int height) = 0;
};

// "scheme://host:port" with scheme and host lower-cased and the port always written (80 for http,
// 443 for https when the address names none); empty when the address has no host (data:,
// about:blank, file:). Callers compare origins in this form.
std::string WebViewOrigin(std::string_view url);

} // namespace Platform
