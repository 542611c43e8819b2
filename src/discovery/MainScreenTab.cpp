/*
 * Gives the main screen's panels a shared way to glide a scroll view to a normalised position,
 * doing nothing when the view is null.
 */
#include "src/discovery/MainScreenTab.h"

#include "platform/tween/Easing.h"
#include "platform/ui/ScrollRect.h"
#include "src/ui/ScrollRectExtensions.h"

namespace Orvane::Discovery {

void MainScreenTab::AnimateScrollRect(Platform::ScrollRect* scrollRect, float position)
{
    if (scrollRect == nullptr)
        return;
    UI::ScrollRectExtensions::MoveNormalizedPositionSmooth(*scrollRect, position, 1, ScrollAnimationTime,
                                                           Platform::Ease::OutQuad);
}

} // namespace Orvane::Discovery
