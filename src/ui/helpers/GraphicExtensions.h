#pragma once

#include "platform/ui/Graphic.h"

namespace Orvane::UI {

class GraphicExtensions {
public:
    GraphicExtensions() = delete;

    // Replaces the alpha of the graphic's colour, keeping red, green and blue.
    static void SetAlpha(Platform::Graphic& graphic, float alpha)
    {
        graphic.SetColor(graphic.GetColor().WithAlpha(alpha));
    }
};

} // namespace Orvane::UI
