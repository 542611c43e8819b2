/*
 * Copies the base class's insets into the chosen sides of its own rectangle.
 */
#include "src/ui/SafeAreaElementOffsetSetter.h"

#include "platform/scene/RectTransform.h"

namespace Orvane::UI {

void SafeAreaElementOffsetSetter::ApplySafeArea(Platform::Rect)
{
    // Each offset holds two sides, so every write reads the other one back and keeps it.
    Platform::RectTransform& rect = Transform();
    if (_setTop)
        rect.SetOffsetMax({rect.OffsetMax().x, Top()});
    if (_setBottom)
        rect.SetOffsetMin({rect.OffsetMin().x, Bottom()});
    if (_setLeft)
        rect.SetOffsetMin({Left(), rect.OffsetMin().y});
    if (_setRight)
        rect.SetOffsetMax({Right(), rect.OffsetMax().y});
}

} // namespace Orvane::UI
