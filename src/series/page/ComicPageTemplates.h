#pragma once

#include <string_view>

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Series {

// The four series page templates, at "Screens/" + the page class.
struct ComicPageTemplates {
    static constexpr float TopBarHeight = 160;
    static constexpr float BottomBarHeight = 220;
    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Series
