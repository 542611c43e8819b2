/*
 * Turns the usable screen height into a width, a height or both by linear interpolation.
 * ApplySafeArea computes the values and hands them to the virtual setters. One subclass resizes
 * its rectangle there, while the other stores the numbers for the layout system to query.
 */
#include "src/ui/SetSizeFromScreenHeightBase.h"

#include <algorithm>

#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/RectTransform.h"

namespace Orvane::UI {

void SetSizeFromScreenHeightBase::ApplySafeArea(Platform::Rect)
{
    const Settings& s = _settings;
    float h = RootCanvasHeight();
    if (s._substractTopSafeArea)
        h -= Top();
    if (s._substractBottomSafeArea)
        h -= Bottom();
    // Stays 0 when both reference heights are equal, which avoids a division by zero and yields
    // the "from" sizes.
    float t = 0.0f;
    if (s._referenceScreenHeightTo != s._referenceScreenHeightFrom) {
        t = (h - s._referenceScreenHeightFrom) / (s._referenceScreenHeightTo - s._referenceScreenHeightFrom);
        if (s._isClamped)
            t = std::clamp(t, 0.0f, 1.0f);
    }
    // With references 1920 and 2217, h = 2068.5 gives t = 0.5, so widths 100 and 200 give 150.
    if (s._setWidth)
        SetWidth(s._widthFrom + t * (s._widthTo - s._widthFrom));
    if (s._setHeight)
        SetHeight(s._heightFrom + t * (s._heightTo - s._heightFrom));
}

void SetSizeFromScreenHeight::SetWidth(float width)
{
    Transform().SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal, width);
}

void SetSizeFromScreenHeight::SetHeight(float height)
{
    Transform().SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, height);
}

void SetLayoutSizeFromScreenHeight::RefreshNow()
{
    SetSizeFromScreenHeightBase::RefreshNow();
    Platform::LayoutRebuilder::MarkLayoutForRebuild(Transform());
}

} // namespace Orvane::UI
