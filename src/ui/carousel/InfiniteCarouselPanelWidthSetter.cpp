/*
 * Works out the panel width on enabling and on resizing, and passes it on only if it changed: 1080
 * less 40 on each side gives 1000.
 */
#include "src/ui/carousel/InfiniteCarouselPanelWidthSetter.h"

#include "platform/scene/RectTransform.h"
#include "src/ui/carousel/InfiniteCarousel.h"

namespace Orvane::UI {

void InfiniteCarouselPanelWidthSetter::Apply()
{
    if (_carousel == nullptr)
        return;
    const float width = Transform().GetRect().width - 2.0f * _sideOffsets;
    if (width != _carousel->PanelWidth())
        _carousel->SetPanelWidth(width);
}

} // namespace Orvane::UI
