// Apart from Window.cpp: SDL's window-system header brings X11's macros (None, Bool, Status),
// which break the names of everything included after it.
#include "platform/window/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace Platform {

Window::DesktopArea Window::GetDesktopArea() const
{
    DesktopArea area;
    SDL_GetWindowPosition(_window, &area.x, &area.y);
    SDL_GetWindowSize(_window, &area.width, &area.height);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
#if defined(SDL_VIDEO_DRIVER_X11)
    if (SDL_GetWindowWMInfo(_window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
        area.nativeId = static_cast<unsigned long>(info.info.x11.window);
#endif
    return area;
}

} // namespace Platform
