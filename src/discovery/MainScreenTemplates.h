#pragma once

#include <string_view>

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Discovery {

// The main screen with its tab bar and the library's lists, their cells and sort options.
struct MainScreenTemplates {
    static constexpr std::string_view LibraryRow = "Discovery/LibraryRow";
    static constexpr std::string_view LibraryEmpty = "Discovery/LibraryEmpty";
    static constexpr std::string_view LibraryNoData = "Discovery/LibraryNoData";
    static constexpr std::string_view LibraryEnd = "Discovery/LibraryEnd";
    static constexpr std::string_view SortOptions = "Discovery/LibrarySortOptions";
    static constexpr std::string_view SortOption = "Discovery/LibrarySortOption";

    // Canvas units.
    static constexpr float TabBarHeight = 168;
    static constexpr float HeaderHeight = 150;
    static constexpr float SubTabsHeight = 110;
    static constexpr float SortRowHeight = 96;

    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Discovery
