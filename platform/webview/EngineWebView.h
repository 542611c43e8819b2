#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/webview/IWebView.h"
#include "platform/webview/WebViewFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Loop;
class EngineWebView;

// Web views over WebKitGTK. Each view is an undecorated window kept over the host window's client
// area at its margins (headless: over where the screen would be, at the desktop's corner), so the
// page gets the desktop's own input, text entry, scrolling and focus. An offscreen view drawn into
// the frame would need all of that forwarded by hand, and the engine treats a view that never has
// the focus as in the background. Screenshots take the page's own picture. The GLib main context
// is iterated once per frame of the loop.
class EngineWebViewFactory final : public IWebViewFactory {
public:
    // Null when GTK cannot open the display.
    static std::unique_ptr<EngineWebViewFactory> TryCreate(Loop& loop);
    ~EngineWebViewFactory() override;
    EngineWebViewFactory(const EngineWebViewFactory&) = delete;
    EngineWebViewFactory& operator=(const EngineWebViewFactory&) = delete;

    std::unique_ptr<IWebView> Create() override;
    bool IsFake() const override { return false; }
    bool CompositeInto(std::vector<std::uint8_t>& rgba, int width, int height) override;

    // Views made afterwards see a fake camera and microphone (tests: Xvfb has no devices, and
    // without one a page's request fails before anybody is asked).
    void SetMockCaptureDevices(bool mock) { _mockCaptureDevices = mock; }

    Loop& GetLoop() { return _loop; }
    // Dispatches what GLib has ready (bounded, so a busy page cannot hold up a frame).
    void Pump();

private:
    friend class EngineWebView;
    explicit EngineWebViewFactory(Loop& loop);

    Loop& _loop;
    Subscription _pump;
    std::vector<EngineWebView*> _live;
    bool _mockCaptureDevices = false;
    struct Context;
    std::unique_ptr<Context> _context;
};

} // namespace Platform
