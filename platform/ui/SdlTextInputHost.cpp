/*
 * Turns SDL's text input on for a screen rectangle and off again.
 */
#include <SDL.h>

#include "platform/ui/ITextInputHost.h"

namespace Platform {

void SdlTextInputHost::StartTextInput(const Rect& screenRect)
{
    SDL_Rect rect{static_cast<int>(screenRect.x), static_cast<int>(screenRect.y), static_cast<int>(screenRect.width),
                  static_cast<int>(screenRect.height)};
    // Set first, so that SDL knows the place when input starts.
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlTextInputHost::StopTextInput()
{
    SDL_StopTextInput();
}

} // namespace Platform
