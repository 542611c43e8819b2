/*
 * Groups the parts of one button so that other code can reach them through a single component. The
 * pointers are not owned and stay null until SetParts is called.
 */
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/ui/buttons/MultiGraphicsButton.h"

namespace Orvane::UI {

// A button with a localized label (the universal popup's yes and no buttons).
class TextButton : public Platform::Component {
public:
    // Replaces all three parts at once; a null argument clears that part instead of keeping the
    // old one.
    void SetParts(MultiGraphicsButton* button, Localization::TextLocalizer* localizer, Platform::Text* text)
    {
        _button = button;
        _textLocalizer = localizer;
        _text = text;
    }
    MultiGraphicsButton* Button() const { return _button; }
    Localization::TextLocalizer* TextLocalizer() const { return _textLocalizer; }
    Platform::Text* TextComponent() const { return _text; }

private:
    MultiGraphicsButton* _button = nullptr;
    Localization::TextLocalizer* _textLocalizer = nullptr;
    Platform::Text* _text = nullptr;
};

} // namespace Orvane::UI
