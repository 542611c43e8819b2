#pragma once

#include <string_view>

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Series {

// The all-episodes screens and drawers, at "Screens/" + the class.
struct ComicEpisodesTemplates {
    static constexpr float TopBarHeight = 160;
    // One row of episode cards in their lists.
    static constexpr std::string_view CardsRowTemplate = "UiElements/EpisodeCardsRow";
    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Series
