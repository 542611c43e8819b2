#include "platform/webview/WebViewFactory.h"

#include "platform/runtime/EngineLog.h"
#include "platform/webview/FakeWebView.h"

namespace Platform {

std::unique_ptr<IWebViewFactory> CreateWebViewFactory()
{
    EngineLog::Log("No display: web pages are not shown, the web view is a stand-in");
    return std::make_unique<FakeWebViewFactory>(true);
}

} // namespace Platform
