/*
 * Opens an SDL window with a renderer inside it and turns SDL's events into the engine's input
 * events. Open builds everything in order and returns null with a reason when a step fails. After
 * that PumpEvents drains SDL's queue through Handle, which queues input on the EventSystem and
 * calls onClose or onRedrawNeeded directly. The global Screen size follows the renderer's output
 * in pixels, and pointer positions are converted to those same pixels.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/input/EventSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/runtime/EngineLog.h"
#include "platform/scene/Screen.h"

namespace Platform {

namespace {

// Picks a 9:16 portrait size that fits the first display. A usable height of 1080 gives min(960,
// 972) = 960 and width 540.
void FitPhoneSize(int& width, int& height)
{
    SDL_Rect usable{0, 0, 1920, 1080};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) {
        usable = {0, 0, 1920, 1080};
    }
    // Room for the title bar and the panel of a 1080p desktop.
    height = std::min(960, usable.h * 9 / 10);
    width = height * 9 / 16;
    // On a narrow display the width decides instead: 360 x 800 usable gives height 720 and width
    // 405, which is cut to 360 x 640.
    if (width > usable.w) {
        width = usable.w;
        height = width * 16 / 9;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
}

// A GPU shows itself as a DRM render node. Without one, OpenGL is a software rasteriser that
// takes a few hundred milliseconds to start and then draws no faster than SDL's own renderer.
bool HasRenderNode()
{
    std::error_code ec;
    // The error_code forms do not throw: a missing or unreadable directory ends the loop, and the
    // answer is false.
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<Window> Window::Open(const Options& options, std::string* error)
{
    // Gives callers the reason if they asked for one, and yields the null pointer to return.
    auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return std::unique_ptr<Window>();
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("no video: ") + SDL_GetError());
    }
    int width = options.width;
    int height = options.height;
    // If either side is missing, both are replaced, so a single given side is not kept.
    if (width <= 0 || height <= 0) {
        FitPhoneSize(width, height);
    }
    std::unique_ptr<Window> window(new Window());
    // With high DPI allowed, the output can have more pixels than the window has points, so sizes
    // and pointer positions must not mix the two.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : 0);
    window->_window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window->_window == nullptr) {
        // Copied at once, because later SDL calls may replace the error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("cannot open a window: " + why);
    }
    const bool software = options.software || !HasRenderNode();
    if (software) {
        // The software renderer draws into the window surface; SDL would back that surface with an
        // OpenGL texture, starting the very rasteriser this avoids, instead of X11 shared memory.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        // On failure _sdlRenderer stays null and _accelerated false, and the software attempt
        // below takes over.
        window->_sdlRenderer = SDL_CreateRenderer(window->_window, -1, SDL_RENDERER_ACCELERATED);
        window->_accelerated = window->_sdlRenderer != nullptr;
    }
    if (window->_sdlRenderer == nullptr) {
        window->_sdlRenderer = SDL_CreateRenderer(window->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window->_sdlRenderer == nullptr) {
        return fail(std::string("cannot draw in the window: ") + SDL_GetError());
    }
    window->_renderer = std::make_unique<SdlRenderer>(window->_sdlRenderer);
    // Needs _renderer, since the size is read from its output.
    window->UpdateScreenSize();
    return window;
}

Window::~Window()
{
    // Taken down in reverse order of creation: the wrapper uses the SDL renderer, which in turn
    // draws into the window. The null checks cover a window that Open gave up on halfway.
    _renderer.reset();
    if (_sdlRenderer != nullptr) {
        SDL_DestroyRenderer(_sdlRenderer);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::PixelWidth() const
{
    return _renderer->OutputWidth();
}

int Window::PixelHeight() const
{
    return _renderer->OutputHeight();
}

// Call this whenever the output may have changed size, or layout and pointer positions would
// disagree with what is drawn.
void Window::UpdateScreenSize()
{
    Screen::SetSize(PixelWidth(), PixelHeight());
}

// After this the back buffer may hold anything, so a frame that is to be read must be read before
// or drawn again.
void Window::Present()
{
    SDL_RenderPresent(_sdlRenderer);
}

void Window::SetSize(int width, int height)
{
    // The size is in window points and is kept at 1 or more. Screen is updated right here, without
    // waiting for the size event, which will repeat the work when it is pumped.
    SDL_SetWindowSize(_window, std::max(width, 1), std::max(height, 1));
    UpdateScreenSize();
    if (onRedrawNeeded) {
        onRedrawNeeded();
    }
}

KeyCode Window::TranslateKey(int key)
{
    // Relies on KeyCode using the same numbers as SDL for letters and digits: 'a' is 97 in both.
    // SDL names letter keys in lower case even with Shift held.
    if ((key >= 'a' && key <= 'z') || (key >= '0' && key <= '9')) {
        return static_cast<KeyCode>(key);
    }
    switch (key) {
    case SDLK_ESCAPE:
    // The phone's back key and Escape are one key to the rest of the program.
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        // Handle drops keys that come out as None.
        return KeyCode::None;
    }
}

void Window::PumpEvents(EventSystem& events)
{
    SDL_Event event;
    // Empties the queue in one go. Input waits in the EventSystem, but the window callbacks run
    // inside this loop.
    while (SDL_PollEvent(&event) != 0) {
        Handle(event, events);
    }
}

void Window::Handle(const SDL_Event& event, EventSystem& events)
{
    // Window points to drawing pixels, y up from the bottom as the screen counts.
    auto toScreen = [this](int x, int y) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(_window, &ww, &wh);
        const float sx = static_cast<float>(PixelWidth()) / static_cast<float>(std::max(ww, 1));
        const float sy = static_cast<float>(PixelHeight()) / static_cast<float>(std::max(wh, 1));
        // With 540 x 960 points on 1080 x 1920 pixels, point (100, 200) becomes x 200 and y 1920 -
        // 400 = 1520.
        return Vector2(static_cast<float>(x) * sx, static_cast<float>(PixelHeight()) - static_cast<float>(y) * sy);
    };
    auto button = [](Uint8 b, PointerButton& out) {
        switch (b) {
        case SDL_BUTTON_LEFT:
            out = PointerButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            out = PointerButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = PointerButton::Middle;
            return true;
        default:
            // An unknown button leaves out untouched, and the caller ignores the event.
            return false;
        }
    };
    switch (event.type) {
    case SDL_QUIT:
        if (onClose) {
            onClose();
        }
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        // SDL can send both this and SDL_QUIT when its last window is closed, so onClose has to
        // bear being called twice.
        case SDL_WINDOWEVENT_CLOSE:
            if (onClose) {
                onClose();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            events.Enqueue(InputEvent::Focus(true));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            events.Enqueue(InputEvent::Focus(false));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // The picture may have been lost while hidden, and a presenter that skips unchanged
            // frames would not repaint it unasked.
            _minimized = false;
            if (onRedrawNeeded) {
                onRedrawNeeded();
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Comes before the callback, so whoever redraws already sees the new size.
            UpdateScreenSize();
            if (onRedrawNeeded) {
                onRedrawNeeded();
            }
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (onRedrawNeeded) {
                onRedrawNeeded();
            }
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEMOTION:
        events.Enqueue(InputEvent::Move(toScreen(event.motion.x, event.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Tested before the button mapping, which does not know this button and would drop it.
        if (event.button.button == SDL_BUTTON_X1) {
            // The mouse's back button is the phone's back key.
            events.Enqueue(InputEvent::Key(KeyCode::Escape, down));
            break;
        }
        PointerButton which = PointerButton::Left;
        if (!button(event.button.button, which)) {
            break;
        }
        const Vector2 at = toScreen(event.button.x, event.button.y);
        events.Enqueue(down ? InputEvent::Down(at, which) : InputEvent::Up(at, which));
        break;
    }
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        // The position is asked for separately, in window points, and goes through toScreen like
        // the others.
        SDL_GetMouseState(&x, &y);
        float dx = event.wheel.preciseX;
        float dy = event.wheel.preciseY;
        // The system has reversed the direction, so both axes are turned back to give the same
        // sign for the same wheel movement.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            dx = -dx;
            dy = -dy;
        }
        events.Enqueue(InputEvent::Wheel(toScreen(x, y), {dx, dy}));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const KeyCode key = TranslateKey(event.key.keysym.sym);
        // A held back key goes back once.
        if (key != KeyCode::None && !(key == KeyCode::Escape && event.key.repeat != 0)) {
            // Other held keys keep repeating as further key-down events. The release carries no
            // repeat and so always passes.
            events.Enqueue(InputEvent::Key(key, event.type == SDL_KEYDOWN));
        }
        break;
    }
    case SDL_TEXTINPUT:
        // Typed text comes separately from the keys, as UTF-8, after keyboard layout and input
        // method have been applied.
        events.Enqueue(InputEvent::TextInput(event.text.text));
        break;
    default:
        break;
    }
}

} // namespace Platform
