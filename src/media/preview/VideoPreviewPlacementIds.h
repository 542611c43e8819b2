#pragma once

#include <string_view>

namespace Orvane {

struct VideoPreviewPlacementIds {
    static constexpr std::string_view ToonsTabVerticalContent = "toons_tab_vertical_content";
};

} // namespace Orvane
