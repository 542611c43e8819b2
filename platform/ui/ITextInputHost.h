#pragma once

#include "platform/scene/Rect.h"

namespace Platform {

// What an input field asks of the window while it is being edited: text and composition
// events on (with where the composition is, so the IME can place its window) and off again.
class ITextInputHost {
public:
    virtual ~ITextInputHost() = default;
    virtual void StartTextInput(const Rect& screenRect) = 0;
    virtual void StopTextInput() = 0;
};

// The SDL window's text input (SDL_StartTextInput and friends).
class SdlTextInputHost final : public ITextInputHost {
public:
    void StartTextInput(const Rect& screenRect) override;
    void StopTextInput() override;
};

} // namespace Platform
