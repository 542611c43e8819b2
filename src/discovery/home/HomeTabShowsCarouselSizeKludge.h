#pragma once

#include <string_view>

#include "src/ui/SafeAreaMonitoring.h"

namespace Platform {
class LayoutElement;
class RectTransform;
} // namespace Platform
namespace Orvane::UI {
class InfiniteCarousel;
}

namespace Orvane::Discovery {

// Sizes the shows carousel so that a vertical cover fills the height left above the navigation
// panel, whenever the safe area is applied.
class HomeTabShowsCarouselSizeKludge : public UI::SafeAreaMonitoring {
public:
    static constexpr std::string_view LogChannel = "HomeTabShowsCarouselSizeKludge";

    struct Parts {
        UI::InfiniteCarousel* carousel = nullptr;
        Platform::LayoutElement* layoutElement = nullptr;
        float verticalCoverAspectRatio = 0.5208333f;
        float offset = 106;
        float maxCarouselPanelWidth = 1000;
        Platform::RectTransform* navigationPanelContainer = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }

    struct Size {
        float panelWidth = 0;
        float layoutHeight = 0;
    };
    // `available`: the root canvas height minus the navigation panel's top.
    static Size Compute(float available, const Parts& parts);

protected:
    void ApplySafeArea(Platform::Rect safeArea) override;

private:
    Parts _parts;
};

} // namespace Orvane::Discovery
