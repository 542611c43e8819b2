#pragma once

#include "platform/webview/IWebView.h"

#include <functional>
#include <memory>
#include <optional>

namespace Platform {

// The app window's drawing area on the desktop, in desktop pixels.
struct WebViewHostArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The window's X11 id, so views stay in front of it (0: unknown).
    unsigned long nativeWindow = 0;
};

// Where views are placed: asked every frame; unset or no value puts them where the screen would
// be, at the desktop's corner (headless).
void SetWebViewHost(std::function<std::optional<WebViewHostArea>()> host);
std::optional<WebViewHostArea> WebViewHost();

// The web views of this run: the browser engine when GTK can open the display, otherwise the
// fake (answering at once, loads complete with status 200), which is logged once.
std::unique_ptr<IWebViewFactory> CreateWebViewFactory();

} // namespace Platform
