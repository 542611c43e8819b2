#pragma once

#include "platform/scene/Component.h"

namespace Orvane::UI {

class InfiniteCarousel;

// Gives the carousel's panels this rectangle's width less a margin on each side.
class InfiniteCarouselPanelWidthSetter : public Platform::Component {
public:
    void SetCarousel(InfiniteCarousel* carousel) { _carousel = carousel; }
    void SetSideOffsets(float value) { _sideOffsets = value; }

    void OnEnable() override { Apply(); }
    void OnRectTransformDimensionsChange() override { Apply(); }

private:
    void Apply();

    InfiniteCarousel* _carousel = nullptr;
    float _sideOffsets = 40.0f;
};

} // namespace Orvane::UI
