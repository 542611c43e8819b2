#pragma once

#include <memory>
#include <string>

#include "platform/window/FramePresenter.h"
#include "platform/window/Window.h"

namespace Platform {

class EventSystem;
class Loop;
class SdlRenderer;

// Where the frames go: a desktop window when there is a display, otherwise a software surface
// the size of the Screen (headless). Either way each frame is drawn in the render phase and the
// last one can be saved as PNG.
class Display {
public:
    struct Options {
        bool headless = false;
        // A software renderer in the window too (pixel-exact with the headless path).
        bool softwareWindow = false;
        Window::Options window;
    };

    Display(Loop& loop, EventSystem& events, const Options& options);
    ~Display();

    // Whether a window can be tried: a display is set, or SDL is pointed at a video driver.
    static bool HasDisplay();

    bool IsWindowed() const { return _window != nullptr; }
    Window* GetWindow() { return _window.get(); }
    SdlRenderer& Renderer();
    FramePresenter& Presenter() { return *_presenter; }
    // Why the window could not be opened (empty when windowed or asked to be headless).
    const std::string& HeadlessReason() const { return _reason; }

    bool SaveScreenshot(const std::string& path, std::string* error = nullptr)
    {
        return _presenter->SaveScreenshot(path, error);
    }

private:
    std::unique_ptr<Window> _window;
    std::unique_ptr<SdlRenderer> _software;
    std::unique_ptr<FramePresenter> _presenter;
    std::string _reason;
    EventSystem& _events;
};

} // namespace Platform
