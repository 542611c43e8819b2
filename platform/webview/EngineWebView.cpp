/*
 * Shows web pages in a borderless GTK window laid over the host's area, using WebKitGTK. The
 * factory starts GTK, owns the web context shared by its views, and once a frame pumps the GLib
 * main context and puts each view's window back over the host. Page calls do nothing until Init
 * has built the widget. WebKit's signals arrive while that context runs; their results are queued
 * on the loop under a token cancelled when the view dies, except the camera decision, which is
 * asked at once. CompositeInto draws the visible pages into a picture of the screen.
 */
#include "platform/webview/EngineWebView.h"

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Screen.h"

#include <webkit2/webkit2.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace Platform {

namespace {

// RelayScript and the signal detail in Init spell this name out again, so the three must change
// together.
constexpr const char* BridgeHandler = "quilloraBridge";
// Both the message handler and the relay script are registered under this world name; if they
// differed, the relay would not find the handler.
constexpr const char* BridgeWorld = "quillora-bridge";

// The page's own world (top frame only) gets the bridge object; it hands the text to the relay
// through a DOM event, as the page cannot reach the isolated world itself.
constexpr const char* PageBridgeScript = R"JS((function () {
  if (Object.prototype.hasOwnProperty.call(window, 'quillora')) return;
  var target = document;
  var dispatch = EventTarget.prototype.dispatchEvent;
  var Custom = CustomEvent;
  var bridge = Object.freeze({
    postMessage: function (message) {
      dispatch.call(target, new Custom('quillora-bridge-message', { detail: String(message) }));
    }
  });
  Object.defineProperty(window, 'quillora', { value: bridge, writable: false, configurable: false });
})();)JS";

// The relay lives in an isolated world of the top frame only, the one place where the app's
// message handler exists, so a sub-frame has no way to post. It names the document's address as
// this world sees it, which the page cannot change.
constexpr const char* RelayScript = R"JS((function () {
  var handler = window.webkit.messageHandlers.quilloraBridge;
  document.addEventListener('quillora-bridge-message', function (event) {
    if (typeof event.detail !== 'string') return;
    // Lone surrogates have no UTF-8 form; they become replacement characters here.
    handler.postMessage({ text: event.detail.toWellFormed(), url: document.URL });
  }, true);
})();)JS";

// Copies text as valid UTF-8: null becomes an empty string, and text with broken bytes is copied
// with those bytes replaced.
std::string ValidText(const char* text)
{
    if (text == nullptr)
        return {};
    if (g_utf8_validate(text, -1, nullptr))
        return text;
    char* valid = g_utf8_make_valid(text, -1);
    std::string out(valid);
    g_free(valid);
    return out;
}

// For strings the caller must free: copies, then frees with g_free, which accepts null.
std::string OwnedText(char* text)
{
    std::string out = ValidText(text);
    g_free(text);
    return out;
}

struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ViewRect&) const = default;
};

// The view's area in a picture of `width` x `height` covering the screen.
ViewRect AreaOf(const WebViewMargins& margins, int width, int height)
{
    // Margins are in screen pixels, so each is scaled to the picture: on a screen 1080 wide, a
    // picture 540 wide gives 0.5 and a left margin of 100 becomes 50. A screen size of 0 would
    // divide by zero and falls back to a factor of 1.
    const double sx = Screen::Width() > 0 ? static_cast<double>(width) / Screen::Width() : 1.0;
    const double sy = Screen::Height() > 0 ? static_cast<double>(height) / Screen::Height() : 1.0;
    ViewRect r;
    r.x = static_cast<int>(margins.left * sx);
    r.y = static_cast<int>(margins.top * sy);
    // What is left between the margins, here 540 - 50 - 0 = 490, but at least 1, since margins
    // wider than the picture would give a zero or negative size.
    r.width = std::max(1, width - r.x - static_cast<int>(margins.right * sx));
    r.height = std::max(1, height - r.y - static_cast<int>(margins.bottom * sy));
    return r;
}

// Draws a premultiplied ARGB32 surface over RGBA rows, scaled to `to` (nearest pixel).
void Blend(cairo_surface_t* surface, std::vector<std::uint8_t>& rgba, int width, int height, ViewRect to)
{
    // Cairo may hold drawing back; the flush completes it before the pixels are read directly.
    cairo_surface_flush(surface);
    const int sw = cairo_image_surface_get_width(surface);
    const int sh = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (data == nullptr || sw <= 0 || sh <= 0 || to.width <= 0 || to.height <= 0)
        return;
    // Only the part of the target inside the picture is visited, so writes stay in the buffer even
    // when the area runs past an edge.
    for (int y = std::max(0, to.y); y < std::min(height, to.y + to.height); ++y) {
        // Maps a target row to a source row: in an area 100 high with a surface 200 high, row 30
        // reads row 60. The product is taken as long long so that large sizes do not overflow int.
        const int srcY = static_cast<int>(static_cast<long long>(y - to.y) * sh / to.height);
        for (int x = std::max(0, to.x); x < std::min(width, to.x + to.width); ++x) {
            const int srcX = static_cast<int>(static_cast<long long>(x - to.x) * sw / to.width);
            std::uint32_t pixel = 0;
            // ARGB32 is a 32-bit word in the machine's byte order, so it is copied to an integer
            // and split by shifts, not read byte by byte.
            std::memcpy(&pixel,
                        data + static_cast<std::ptrdiff_t>(srcY) * stride + static_cast<std::ptrdiff_t>(srcX) * 4, 4);
            const std::uint32_t a = pixel >> 24;
            const std::uint32_t channel[3] = {(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF};
            std::uint8_t* out = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // The colours are already multiplied by alpha, so the source is added as it is and
            // only the old value is scaled. With a = 128, channel 128 and an old value of 200: 128
            // + 200 * 127 / 255 = 227.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(channel[c] + out[c] * (255 - a) / 255);
            out[3] = static_cast<std::uint8_t>(a + out[3] * (255 - a) / 255);
        }
    }
}

} // namespace

struct EngineWebViewFactory::Context {
    // One ephemeral context for every view of the run: cookies last as long as the process.
    WebKitWebContext* web = nullptr;
    ~Context()
    {
        if (web != nullptr)
            g_object_unref(web);
    }
};

// One page and its window. It lists itself in the factory and takes itself off again on
// destruction, so the factory must outlive it.
class EngineWebView final : public IWebView {
public:
    explicit EngineWebView(EngineWebViewFactory& factory) : _factory(factory), _cancellable(g_cancellable_new())
    {
        _factory._live.push_back(this);
    }

    ~EngineWebView() override
    {
        // Order matters: the token goes first, so queued callbacks and late script results no
        // longer touch this object, and the signals are disconnected before the window is
        // destroyed, while the view still exists and so that its teardown calls no handler here.
        _lifetime.Cancel();
        g_cancellable_cancel(_cancellable);
        if (_view != nullptr) {
            g_signal_handlers_disconnect_by_data(_view, this);
            g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(_view), this);
        }
        if (_window != nullptr)
            gtk_widget_destroy(_window);
        g_object_unref(_cancellable);
        auto& live = _factory._live;
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }

    EngineWebView(const EngineWebView&) = delete;
    EngineWebView& operator=(const EngineWebView&) = delete;

    void Init(WebViewCallbacks callbacks, WebViewSettings settings) override
    {
        if (_view != nullptr)
            return;
        _callbacks = std::move(callbacks);

        WebKitUserContentManager* content = webkit_user_content_manager_new();
        // Connected before the handler is registered, so no message can come in between unheard.
        g_signal_connect(content, "script-message-received::quilloraBridge", G_CALLBACK(OnScriptMessage), this);
        webkit_user_content_manager_register_script_message_handler_in_world(content, BridgeHandler, BridgeWorld);
        WebKitUserScript* page = webkit_user_script_new(PageBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        WebKitUserScript* relay = webkit_user_script_new_for_world(RelayScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                                   BridgeWorld, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, relay);
        webkit_user_content_manager_add_script(content, page);
        webkit_user_script_unref(relay);
        webkit_user_script_unref(page);

        _view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", _factory._context->web,
                                             "user-content-manager", content, nullptr));
        g_object_unref(content);

        WebKitSettings* webSettings = webkit_web_view_get_settings(_view);
        // getUserMedia exists only with media streams on; each request still goes to the decision.
        webkit_settings_set_enable_media_stream(webSettings, TRUE);
        if (_factory._mockCaptureDevices)
            webkit_settings_set_enable_mock_capture_devices(webSettings, TRUE);
        if (!settings.userAgent.empty())
            webkit_settings_set_user_agent(webSettings, settings.userAgent.c_str());
        const GdkRGBA background = settings.transparent ? GdkRGBA{0, 0, 0, 0} : GdkRGBA{1, 1, 1, 1};
        webkit_web_view_set_background_color(_view, &background);
        _zoom = settings.zoom;

        g_signal_connect(_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
        g_signal_connect(_view, "load-failed", G_CALLBACK(OnLoadFailed), this);
        g_signal_connect(_view, "permission-request", G_CALLBACK(OnPermissionRequest), this);
        g_signal_connect(_view, "web-process-terminated", G_CALLBACK(OnProcessTerminated), this);
        g_signal_connect(_view, "scroll-event", G_CALLBACK(OnScroll), this);

        _window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_decorated(GTK_WINDOW(_window), FALSE);
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(_window), TRUE);
        gtk_window_set_skip_pager_hint(GTK_WINDOW(_window), TRUE);
        gtk_window_set_type_hint(GTK_WINDOW(_window), GDK_WINDOW_TYPE_HINT_UTILITY);
        gtk_container_add(GTK_CONTAINER(_window), GTK_WIDGET(_view));
        gtk_widget_show(GTK_WIDGET(_view));
        // Gives the window its native counterpart without showing it; AttachTo needs that to set
        // the parent.
        gtk_widget_realize(_window);
        // Applies margins and visibility that were set before Init, when Place had no window and
        // they were only stored.
        Place();
        gtk_widget_grab_focus(GTK_WIDGET(_view));
        _initialized = true;
    }

    bool IsInitialized() const override { return _initialized; }

    void SetMargins(WebViewMargins margins) override
    {
        _margins = margins;
        Place();
    }

    WebViewMargins Margins() const override { return _margins; }

    void SetVisibility(bool visible) override
    {
        _visible = visible;
        Place();
    }

    bool GetVisibility() const override { return _visible; }

    void LoadUrl(const std::string& url) override
    {
        if (_view != nullptr)
            webkit_web_view_load_uri(_view, url.c_str());
    }

    void LoadHtml(const std::string& html, const std::string& baseUrl) override
    {
        // An empty base goes in as null, for which WebKit uses about:blank.
        if (_view != nullptr)
            webkit_web_view_load_html(_view, html.c_str(), baseUrl.empty() ? nullptr : baseUrl.c_str());
    }

    void EvaluateJs(const std::string& script, WebViewScriptResult done) override
    {
        // Without a page the script is dropped and done is not called.
        if (_view == nullptr)
            return;
        // Owned by the call until OnScriptDone takes it. The token is kept beside the raw pointer
        // because the answer can arrive after the view is gone.
        auto* pending = new Pending{this, _lifetime.Token(), std::move(done)};
        webkit_web_view_evaluate_javascript(_view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                            _cancellable, OnScriptDone, pending);
    }

    bool CanGoBack() const override { return _view != nullptr && webkit_web_view_can_go_back(_view) != FALSE; }

    void GoBack() override
    {
        if (_view != nullptr)
            webkit_web_view_go_back(_view);
    }

    void Reload() override
    {
        if (_view != nullptr)
            webkit_web_view_reload(_view);
    }

    // With no decision set, OnPermissionRequest denies the camera.
    void SetCameraAccessDecision(WebViewCameraDecision decide) override { _cameraDecision = std::move(decide); }

    std::string Url() const override
    {
        const char* uri = _view != nullptr ? webkit_web_view_get_uri(_view) : nullptr;
        return uri != nullptr ? ValidText(uri) : std::string();
    }

    // Keeps the window over the host's area at the margins, shown exactly while visible.
    void Place()
    {
        // Called by Init, by the setters and on each frame's pump, so it compares with the present
        // state before it changes anything.
        if (_window == nullptr)
            return;
        // Headless: where the screen would be, at the desktop's corner.
        const WebViewHostArea host =
            WebViewHost().value_or(WebViewHostArea{0, 0, Screen::Width(), Screen::Height(), 0});
        ViewRect rect = AreaOf(_margins, host.width, host.height);
        rect.x += host.x;
        rect.y += host.y;
        AttachTo(host.nativeWindow);
        // _placed starts as all zeros and an area is at least 1 x 1, so the first call goes
        // through; later ones skip the window calls until something has moved.
        if (!(rect == _placed)) {
            gtk_window_move(GTK_WINDOW(_window), rect.x, rect.y);
            gtk_widget_set_size_request(GTK_WIDGET(_view), rect.width, rect.height);
            gtk_window_resize(GTK_WINDOW(_window), rect.width, rect.height);
            _placed = rect;
        }
        // Read from the widget, so that present, which also asks for the focus, is called on the
        // change to visible and not on every frame.
        const bool shown = gtk_widget_get_visible(_window) != FALSE;
        // Shown like a screen of the app, it takes the keyboard: the page's inputs need it, and a
        // page without the focus counts as in the background (it cannot even ask for the camera).
        if (_visible && !shown)
            gtk_window_present(GTK_WINDOW(_window));
        else if (!_visible && shown)
            gtk_widget_hide(_window);
    }

    // The page as it looks now, or null.
    cairo_surface_t* Snapshot()
    {
        if (_view == nullptr)
            return nullptr;
        // Shared with the engine's callback, which frees it when the wait gave up first.
        struct Shot {
            bool done = false;
            bool abandoned = false;
            cairo_surface_t* surface = nullptr;
        };
        // Freed once: below when the answer came, or by the callback when the wait was given up
        // and the answer comes late.
        auto* shot = new Shot;
        webkit_web_view_get_snapshot(
            _view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* s = static_cast<Shot*>(data);
                GError* error = nullptr;
                s->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
                if (error != nullptr) {
                    EngineLog::LogWarning(std::string("Unable to take the page's picture: ") + error->message);
                    g_error_free(error);
                }
                // The callback runs inside the main context that the loop below iterates, so the
                // two flags need no lock.
                s->done = true;
                if (s->abandoned) {
                    if (s->surface != nullptr)
                        cairo_surface_destroy(s->surface);
                    delete s;
                }
            },
            shot);
        // The engine answers through the main context; a hung web process must not hang the app.
        bool timedOut = false;
        // After five seconds this sets the local flag; the timer also wakes the blocking iteration
        // below, which could otherwise wait without end.
        const guint timer = g_timeout_add(
            5000,
            [](gpointer data) -> gboolean {
                *static_cast<bool*>(data) = true;
                return G_SOURCE_REMOVE;
            },
            &timedOut);
        while (!shot->done && !timedOut)
            g_main_context_iteration(nullptr, TRUE);
        // A fired timer has removed itself. One still pending must go, as it points at a local
        // variable.
        if (!timedOut)
            g_source_remove(timer);
        // An answer that came together with the timeout still counts.
        if (!shot->done) {
            EngineLog::LogWarning("The page's picture did not come in time");
            shot->abandoned = true;
            return nullptr;
        }
        cairo_surface_t* surface = shot->surface;
        delete shot;
        return surface;
    }

private:
    // What a running script needs to report back; self is followed only after the token shows that
    // the view is alive.
    struct Pending {
        EngineWebView* self;
        CancellationToken token;
        WebViewScriptResult done;
    };

    // Callbacks run from the next frame's queue, never inside the engine's signal, and not at
    // all once the view is gone.
    void Deliver(std::function<void()> fn)
    {
        // The token is copied into the task, so the test does not reach into a view that may be
        // gone. Tasks can therefore capture the raw self.
        _factory.GetLoop().Post([token = _lifetime.Token(), fn = std::move(fn)] {
            if (!token.IsCancellationRequested())
                fn();
        });
    }

    void AttachTo(unsigned long nativeWindow)
    {
#ifdef GDK_WINDOWING_X11
        if (nativeWindow == 0 || nativeWindow == _attachedTo || !gtk_widget_get_realized(_window))
            return;
        GdkDisplay* display = gtk_widget_get_display(_window);
        if (!GDK_IS_X11_DISPLAY(display))
            return;
        GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, nativeWindow);
        if (parent == nullptr)
            return;
        gdk_window_set_transient_for(gtk_widget_get_window(_window), parent);
        g_object_unref(parent);
        // Stored only on success, so a failed attempt is repeated on the next Place.
        _attachedTo = nativeWindow;
#else
        (void)nativeWindow;
#endif
    }

    // Turns load stages into callbacks. _failed carries state across the stages: cleared at the
    // start, set by a failure, and read at the end, because WebKit reports a load as finished even
    // after it failed.
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
    {
        auto* self = static_cast<EngineWebView*>(data);
        const char* uri = webkit_web_view_get_uri(view);
        const std::string url = uri != nullptr ? ValidText(uri) : std::string();
        switch (event) {
        case WEBKIT_LOAD_STARTED:
            self->_failed = false;
            self->Deliver([self, url] {
                if (self->_callbacks.onStarted)
                    self->_callbacks.onStarted(url);
            });
            break;
        case WEBKIT_LOAD_COMMITTED: {
            WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
            WebKitURIResponse* response = resource != nullptr ? webkit_web_resource_get_response(resource) : nullptr;
            // Stays 0 when there is no response, and so raises no error. A 404 gives onHttpError
            // with "404"; _failed is not set, so onLoaded still follows when the page finishes.
            const guint status = response != nullptr ? webkit_uri_response_get_status_code(response) : 0;
            if (status >= 400)
                self->Deliver([self, status] {
                    if (self->_callbacks.onHttpError)
                        self->_callbacks.onHttpError(std::to_string(status));
                });
            break;
        }
        case WEBKIT_LOAD_FINISHED:
            if (!self->_failed)
                self->Deliver([self, url] {
                    if (self->_callbacks.onLoaded)
                        self->_callbacks.onLoaded(url);
                });
            break;
        case WEBKIT_LOAD_REDIRECTED:
            break;
        }
    }

    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
    {
        auto* self = static_cast<EngineWebView*>(data);
        // A load replaced by the next one, or a response handed to a download, is no failure.
        if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
            g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
            return TRUE;
        // Keeps the finished stage that follows from being reported as onLoaded.
        self->_failed = true;
        std::string message = ValidText(error->message);
        self->Deliver([self, message] {
            if (self->_callbacks.onError)
                self->_callbacks.onError(message);
        });
        // TRUE marks the failure as handled, so WebKit does not show its own error page.
        return TRUE;
    }

    static void OnProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data)
    {
        auto* self = static_cast<EngineWebView*>(data);
        self->_failed = true;
        self->Deliver([self] {
            if (self->_callbacks.onError)
                self->_callbacks.onError("The page's process ended");
        });
    }

    static gboolean OnPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer data)
    {
        auto* self = static_cast<EngineWebView*>(data);
        // Denied unless the request is for a camera, not for screen capture, and the decision
        // agrees. The answer is needed here, so the decision runs inside the signal and not
        // through Deliver.
        bool allow = false;
        if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
            auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
            const bool camera = webkit_user_media_permission_is_for_video_device(media) != FALSE &&
                                webkit_user_media_permission_is_for_display_device(media) == FALSE;
            allow = camera && self->_cameraDecision && self->_cameraDecision(WebViewOrigin(self->Url()));
        }
        if (allow)
            webkit_permission_request_allow(request);
        else
            webkit_permission_request_deny(request);
        return TRUE;
    }

    static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data)
    {
        auto* self = static_cast<EngineWebView*>(data);
        // Control and the wheel zooms a page; with zoom off it does nothing.
        return !self->_zoom && (event->state & GDK_CONTROL_MASK) != 0 ? TRUE : FALSE;
    }

    static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
    {
        auto* self = static_cast<EngineWebView*>(data);
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        if (value == nullptr || jsc_value_is_object(value) == FALSE)
            return;
        JSCValue* text = jsc_value_object_get_property(value, "text");
        JSCValue* url = jsc_value_object_get_property(value, "url");
        if (text != nullptr && url != nullptr && jsc_value_is_string(text) != FALSE &&
            jsc_value_is_string(url) != FALSE) {
            WebViewMessage message;
            message.text = OwnedText(jsc_value_to_string(text));
            // The address travels with the message, so the origin is that of the document that
            // sent it, even if the view has moved on since.
            message.origin = WebViewOrigin(OwnedText(jsc_value_to_string(url)));
            // Holds because both scripts are injected into the top frame only.
            message.isTopFrame = true;
            self->Deliver([self, message = std::move(message)] {
                if (self->_callbacks.onMessage)
                    self->_callbacks.onMessage(message);
            });
        }
        // Each property read returned a new reference, released here whether or not the message
        // was used.
        if (text != nullptr)
            g_object_unref(text);
        if (url != nullptr)
            g_object_unref(url);
    }

    static void OnScriptDone(GObject* source, GAsyncResult* result, gpointer data)
    {
        std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        GError* error = nullptr;
        // Finished even if the view is gone, to collect the value or the error and free it.
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        // Stays empty when the script failed, which is how done learns of it.
        std::optional<std::string> answer;
        if (value != nullptr) {
            answer = OwnedText(jsc_value_to_string(value));
            g_object_unref(value);
        }
        if (error != nullptr)
            g_error_free(error);
        // Must come before pending->self is used. Deliver checks again, as the view may die before
        // the next frame.
        if (pending->token.IsCancellationRequested() || !pending->done)
            return;
        pending->self->Deliver([done = std::move(pending->done), answer = std::move(answer)] { done(answer); });
    }

    EngineWebViewFactory& _factory;
    GCancellable* _cancellable;
    CancellationTokenSource _lifetime;
    GtkWidget* _window = nullptr;
    WebKitWebView* _view = nullptr;
    WebViewCallbacks _callbacks;
    WebViewCameraDecision _cameraDecision;
    WebViewMargins _margins;
    ViewRect _placed;
    unsigned long _attachedTo = 0;
    bool _initialized = false;
    bool _visible = false;
    bool _zoom = false;
    bool _failed = false;
};

std::unique_ptr<EngineWebViewFactory> EngineWebViewFactory::TryCreate(Loop& loop)
{
    // GTK is started once per process; the app keeps its own locale, GTK must not switch it.
    static const bool started = [] {
        gtk_disable_setlocale();
        // Returns false where gtk_init would end the process, for example without a display. The
        // result is kept, so after one failure each later call gives null.
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    if (!started)
        return nullptr;
    return std::unique_ptr<EngineWebViewFactory>(new EngineWebViewFactory(loop));
}

EngineWebViewFactory::EngineWebViewFactory(Loop& loop) : _loop(loop), _context(std::make_unique<Context>())
{
    _context->web = webkit_web_context_new_ephemeral();
    // Ties GTK's work to the input phase of each frame. The handler captures this, so the
    // destructor resets _pump first.
    _pump = loop.AddPhaseHandler(FramePhase::Input, [this] { Pump(); });
}

EngineWebViewFactory::~EngineWebViewFactory()
{
    _pump.Reset();
    // Views die before their factory (the container that owns it outlives the scene's).
    if (!_live.empty())
        EngineLog::LogWarning("A web view outlived its factory");
}

std::unique_ptr<IWebView> EngineWebViewFactory::Create()
{
    return std::make_unique<EngineWebView>(*this);
}

void EngineWebViewFactory::Pump()
{
    // Handles waiting events without blocking and stops when none is left. The cap of 256 keeps a
    // busy page from holding up the frame; the rest waits for the next one.
    for (int i = 0; i < 256 && g_main_context_iteration(nullptr, FALSE) != FALSE; ++i) { }
    for (EngineWebView* view : _live)
        view->Place();
}

bool EngineWebViewFactory::CompositeInto(std::vector<std::uint8_t>& rgba, int width, int height)
{
    // Four bytes per pixel: 1080 x 1920 needs 8,294,400. A smaller buffer is refused untouched.
    if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    bool drawn = false;
    // A copy, because Snapshot runs the main context, and what runs there could change the list.
    // Views are drawn in creation order, later ones on top.
    const std::vector<EngineWebView*> views = _live;
    for (EngineWebView* view : views) {
        if (!view->IsInitialized() || !view->GetVisibility())
            continue;
        cairo_surface_t* surface = view->Snapshot();
        if (surface == nullptr)
            continue;
        Blend(surface, rgba, width, height, AreaOf(view->Margins(), width, height));
        cairo_surface_destroy(surface);
        drawn = true;
    }
    return drawn;
}

} // namespace Platform
