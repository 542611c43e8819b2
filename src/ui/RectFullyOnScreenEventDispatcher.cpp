/*
 * Compares two opposite corners of the rectangle with the screen on every update and raises an
 * event only when the answer changes.
 */
#include "src/ui/RectFullyOnScreenEventDispatcher.h"

#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"

namespace Orvane::UI {
namespace {

bool OnScreen(float x, float y)
{
    return x >= 0.0f && x < static_cast<float>(Platform::Screen::Width()) && y >= 0.0f &&
           y < static_cast<float>(Platform::Screen::Height());
}

} // namespace

void RectFullyOnScreenEventDispatcher::Update()
{
    const auto corners = Transform().GetWorldCorners();
    // Both corners are moved inwards by Offset first: a left edge at -2 still passes, one at -3
    // does not.
    const bool answer = OnScreen(corners[0].x + Offset, corners[0].y + Offset) &&
                        OnScreen(corners[2].x - Offset, corners[2].y - Offset);
    if (answer == _isRectFullyOnScreen)
        return;
    _isRectFullyOnScreen = answer;
    OnRectFullyOnScreenStateChanged.Invoke(answer);
}

} // namespace Orvane::UI
