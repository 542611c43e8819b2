#pragma once

#include <string_view>

#include "src/series/IToonCard.h"

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Series {

// The title cells of the lists: the plain card, the catalogue's sorted card and the two library
// cards.
struct ToonCardTemplates {
    static constexpr std::string_view ToonCard = IToonCard::TemplatePath;
    static constexpr std::string_view ToonCardSorted = "Cards/ToonCardSorted";
    static constexpr std::string_view ToonCardLibrary = "Cards/ToonCardLibrary";
    static constexpr std::string_view ToonCardLibraryLastOpened = "Cards/ToonCardLibraryLastOpened";

    // Canvas units: a list row across the phone's width, and the plain card's height.
    static constexpr float LibraryCardWidth = 1080;
    static constexpr float LibraryCardHeight = 300;
    static constexpr float ToonCardHeight = 160;

    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Series
