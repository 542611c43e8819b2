/*
 * Declares a popup that pages through episode covers, with the names its templates are registered
 * under. The parts are set while the template is built, Inject supplies the container, and Setup
 * then creates the covers. The carousel and the container are held as plain pointers that the
 * screen does not own.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/screens/PopupScreen.h"

namespace Platform {
class TemplateRegistry;
}
namespace Orvane::UI {
class InfiniteCarousel;
}

namespace Orvane::Series {

// The episode covers full screen, swiped through in a carousel.
class ComicPreviewScreen final : public PopupScreen {
public:
    static constexpr std::string_view ScreenType = "ComicPreviewScreen";
    static constexpr std::string_view ScreenId = "toon_preview_episode_page";
    static constexpr std::string_view PanelTemplate = "UiElements/ComicPreviewEpisodePanel";

    struct Parts {
        UI::InfiniteCarousel* carousel = nullptr;
        // Looked up in Setup; with a name that is not registered, no covers are added.
        std::string panelTemplate = std::string(PanelTemplate);
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    std::string AnalyticsScreenId() const override { return std::string(ScreenId); }

    // Empty addresses are left out; the cover at `selectedIndex` comes up centred.
    void Setup(const std::vector<std::string>& urls, int selectedIndex);

    UI::InfiniteCarousel* Carousel() const { return _parts.carousel; }

    static void RegisterTemplates(Platform::TemplateRegistry& templates);

private:
    Parts _parts;
    // Null until Inject has run.
    Platform::Container* _instantiator = nullptr;
};

} // namespace Orvane::Series
