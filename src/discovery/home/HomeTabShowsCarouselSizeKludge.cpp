/*
 * Derives a panel width from the free height, then the layout height back from the capped width,
 * so the cover keeps its proportions; ApplySafeArea measures that height and hands on both
 * results.
 */
#include "src/discovery/home/HomeTabShowsCarouselSizeKludge.h"

#include <algorithm>

#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/LayoutElement.h"
#include "src/ui/carousel/InfiniteCarousel.h"

namespace Orvane::Discovery {

HomeTabShowsCarouselSizeKludge::Size HomeTabShowsCarouselSizeKludge::Compute(float available, const Parts& parts)
{
    Size size;
    // With the default parts, 1106 available gives (1106 - 106) * 0.5208333, about 521 wide and
    // 1000 high; 2500 would give 1247, is capped at 1000, and the height becomes 1920.
    size.panelWidth =
        std::min(parts.maxCarouselPanelWidth, (available - parts.offset) * parts.verticalCoverAspectRatio);
    size.layoutHeight = parts.verticalCoverAspectRatio > 0 ? size.panelWidth / parts.verticalCoverAspectRatio : 0;
    return size;
}

void HomeTabShowsCarouselSizeKludge::ApplySafeArea(Platform::Rect)
{
    if (!_parts.navigationPanelContainer)
        return;
    // World positions are screen pixels; the sizes are root-canvas units.
    const float pixels = static_cast<float>(Platform::Screen::Height());
    // A 1920-unit canvas on 2400 pixels gives 0.8, so a panel top at 300 pixels lies at 240 units.
    const float scale = pixels > 0 ? RootCanvasHeight() / pixels : 1.0f;
    const float top = _parts.navigationPanelContainer->GetWorldRect().YMax() * scale;
    const Size size = Compute(RootCanvasHeight() - top, _parts);
    if (_parts.layoutElement) {
        _parts.layoutElement->SetPreferredHeight(size.layoutHeight);
        _parts.layoutElement->SetMinHeight(size.layoutHeight);
    }
    if (_parts.carousel && _parts.carousel->PanelWidth() != size.panelWidth)
        _parts.carousel->SetPanelWidth(size.panelWidth);
}

} // namespace Orvane::Discovery
