/*
 * Routes text through SDL's clipboard while its video subsystem runs, and through _text otherwise.
 */
#include "platform/window/Clipboard.h"

#include <SDL.h>

namespace Platform {

namespace {

bool HasWindowSystem()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

void Clipboard::SetText(const std::string& text)
{
    // Kept in both cases, so GetText still has it after video shuts down.
    _text = text;
    if (HasWindowSystem())
        SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::GetText() const
{
    if (!HasWindowSystem())
        return _text;
    // The caller owns SDL's buffer, so it is copied and then released with SDL_free.
    char* text = SDL_GetClipboardText();
    std::string copy = text != nullptr ? text : "";
    SDL_free(text);
    return copy;
}

} // namespace Platform
