/*
 * Sets up what frames are drawn into: a window when one can be opened, otherwise a software
 * renderer of the screen's size. The constructor then ties a FramePresenter to it and, with a
 * window, routes redraws, closing and input between window, loop and event system. Renderer()
 * returns the renderer of whichever was made.
 */
#include "platform/window/Display.h"

#include <cstdlib>

#include "platform/input/EventSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Screen.h"

namespace Platform {

namespace {

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value != nullptr && *value != '\0';
}

} // namespace

bool Display::HasDisplay()
{
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}

Display::Display(Loop& loop, EventSystem& events, const Options& options) : _events(events)
{
    if (!options.headless) {
        if (!HasDisplay()) {
            _reason = "no display";
        } else {
            Window::Options windowOptions = options.window;
            windowOptions.software = windowOptions.software || options.softwareWindow;
            // If no window comes back, the code below falls back to the software renderer.
            _window = Window::Open(windowOptions, &_reason);
        }
    }
    FramePresenter::Options presenter;
    if (_window) {
        Window* window = _window.get();
        presenter.present = [window] { window->Present(); };
        presenter.paused = [window] { return window->Minimized(); };
        _presenter = std::make_unique<FramePresenter>(loop, window->Renderer(), std::move(presenter));
        FramePresenter* frames = _presenter.get();
        window->onRedrawNeeded = [frames] { frames->Invalidate(); };
        window->onClose = [&loop] { loop.Quit(); };
        events.SetInputPump([this] { _window->PumpEvents(_events); });
    } else {
        _software = SdlRenderer::Software(Screen::Width(), Screen::Height());
        presenter.followScreen = true;
        _presenter = std::make_unique<FramePresenter>(loop, *_software, std::move(presenter));
    }
}

Display::~Display()
{
    // The pump captures `this`, so it is removed before the members it uses go away.
    _events.SetInputPump(nullptr);
    // The presenter draws through a renderer reached from _window or _software, so it goes before
    // them.
    _presenter.reset();
}

SdlRenderer& Display::Renderer()
{
    return _window ? _window->Renderer() : *_software;
}

} // namespace Platform
