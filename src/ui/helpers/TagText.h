/*
 * Keeps an unowned pointer to the label's text component, null until SetTextComponent is called,
 * so readers must check it.
 */
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace Orvane::UI {

// A tag chip's label.
class TagText : public Platform::Component {
public:
    void SetTextComponent(Platform::Text* text) { _text = text; }
    Platform::Text* Text() const { return _text; }

private:
    Platform::Text* _text = nullptr;
};

} // namespace Orvane::UI
