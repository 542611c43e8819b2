#pragma once

#include <string_view>

namespace Orvane {

// The ids under which the remote tab order lists a tab strip.
struct TabSelectorId {
    static constexpr std::string_view MainScreenHomeTab = "MainScreenHomeTab";
};

} // namespace Orvane
