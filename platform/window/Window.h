#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/input/KeyCode.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Platform {

class EventSystem;
class SdlRenderer;

// The desktop window the app runs in, at phone proportions. Its renderer is accelerated where
// the machine has one (software when asked, as tests do, so pixels match the headless path).
// Its events feed the event system; closing it, focus changes and resizes are reported.
class Window {
public:
    struct Options {
        std::string title = "Quillora";
        // 0 x 0: the largest 9:16 window up to 540 x 960 that fits the desktop.
        int width = 0;
        int height = 0;
        bool software = false;
        bool hidden = false;
    };

    // Null when no window can be opened (no display, no video driver), with the reason.
    static std::unique_ptr<Window> Open(const Options& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SdlRenderer& Renderer() { return *_renderer; }
    bool IsAccelerated() const { return _accelerated; }
    // Pixel size of the drawing area (the Screen size follows it).
    int PixelWidth() const;
    int PixelHeight() const;
    bool Minimized() const { return _minimized; }
    // Where the drawing area is on the desktop, in desktop pixels, and the window's X11 id (0 on
    // other systems), for windows of other toolkits that are kept over it.
    struct DesktopArea {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        unsigned long nativeId = 0;
    };
    DesktopArea GetDesktopArea() const;

    void Present();
    // Moves pending window events into the event system and handles the window's own.
    void PumpEvents(EventSystem& events);
    void SetSize(int width, int height);

    // Raised when the user closes the window.
    std::function<void()> onClose;
    // Raised when the window was uncovered or resized and must be drawn again.
    std::function<void()> onRedrawNeeded;

    static KeyCode TranslateKey(int sdlKey);

private:
    Window() = default;
    void Handle(const SDL_Event& event, EventSystem& events);
    void UpdateScreenSize();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    bool _accelerated = false;
    bool _minimized = false;
};

} // namespace Platform
