/*
 * Chooses the web view implementation for the run and holds the process-wide function that tells
 * where views are placed.
 */
#include "platform/webview/WebViewFactory.h"

#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/webview/EngineWebView.h"
#include "platform/webview/FakeWebView.h"

#include <utility>

namespace Platform {

namespace {

std::function<std::optional<WebViewHostArea>()>& Host()
{
    // Built on first use, so it is ready even when set during static initialisation.
    static std::function<std::optional<WebViewHostArea>()> host;
    return host;
}

} // namespace

void SetWebViewHost(std::function<std::optional<WebViewHostArea>()> host)
{
    Host() = std::move(host);
}

std::optional<WebViewHostArea> WebViewHost()
{
    return Host() ? Host()() : std::nullopt;
}

std::unique_ptr<IWebViewFactory> CreateWebViewFactory()
{
    if (Loop* loop = Loop::Current()) {
        // When TryCreate gives null, the fake is used, just as it is without a loop.
        if (std::unique_ptr<EngineWebViewFactory> engine = EngineWebViewFactory::TryCreate(*loop))
            return engine;
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        EngineLog::Log("No display: web pages are not shown, the web view is a stand-in");
    }
    return std::make_unique<FakeWebViewFactory>(true);
}

} // namespace Platform
