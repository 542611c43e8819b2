#pragma once

#include <string_view>

namespace Platform {
class Node;
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Discovery {

class SearchScreen;

// The catalogue's cells, the filters popup with its toggles and genre buttons, and the search
// view built into the catalogue panel.
struct ToonsTabTemplates {
    static constexpr std::string_view FullScreenCard = "Discovery/ToonFullScreenCard";
    static constexpr std::string_view FullScreenRow = "Discovery/ToonFullScreenRow";
    static constexpr std::string_view GridRow = "Discovery/ToonGridRow";
    static constexpr std::string_view ListRow = "Discovery/ToonListRow";
    static constexpr std::string_view EndCell = "Discovery/ToonsEnd";
    static constexpr std::string_view ContentToggle = "Discovery/ContentTypeToggle";
    static constexpr std::string_view GenreButton = "Discovery/GenreFilterButton";
    static constexpr std::string_view TrendingButton = "Discovery/TrendingQueryButton";

    // Canvas units: the grid's card (three across, with room to spare for a window a little
    // narrower than the phone's canvas), and the full-screen card before it is fitted to the view.
    static constexpr float GridCardWidth = 334;
    static constexpr float GridCardHeight = 548;
    static constexpr float FullScreenCardWidth = 1080;
    static constexpr float FullScreenCardHeight = 1396;

    // The search view, filling `parent`.
    static SearchScreen& BuildSearchView(Platform::Node& parent);
    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Discovery
