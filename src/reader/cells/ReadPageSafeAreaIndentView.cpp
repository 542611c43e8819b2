/*
 * Computes the height of the bottom safe-area row and sizes the cell to it when it wakes.
 */
#include "src/reader/cells/ReadPageSafeAreaIndentView.h"

#include <cmath>

#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"

namespace Orvane::Reader {

float ReadPageSafeAreaIndentView::GetSafeAreaIndent()
{
    const float bottom = Platform::Screen::SafeArea().y;
    // No inset gives 120; an inset of 34 gives 34 + 40 = 74.
    if (std::fabs(bottom) < 1e-5f)
        return MinSafeAreaHeight;
    return bottom + AdditionalHeight;
}

void ReadPageSafeAreaIndentView::Awake()
{
    Platform::RectTransform& rect = Transform();
    rect.SetSizeDelta({rect.SizeDelta().x, GetSafeAreaIndent()});
}

} // namespace Orvane::Reader
