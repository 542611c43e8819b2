#pragma once

#include "platform/webview/IWebView.h"

#include <memory>

namespace Platform {

// The web views of this run: the browser engine when a display can be opened, otherwise the
// fake (answering at once, loads complete with status 200), which is logged once.
std::unique_ptr<IWebViewFactory> CreateWebViewFactory();

} // namespace Platform
