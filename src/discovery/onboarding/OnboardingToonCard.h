/*
 * Declares the card that offers one title in the onboarding selection. A template builder supplies
 * its parts, the container its services, and Setup its title and configuration. Parts and services
 * are held as plain pointers that the card does not own, while the title and the cover settings
 * are shared. SetParts has to come before Awake, which connects the button, and before Setup,
 * which fills the parts.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/core/config/records/OnboardingConfig.h"

namespace Platform {
class Button;
class Container;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class Text;
} // namespace Platform
namespace Orvane {
class IScreenManager;
}
namespace Orvane::Analytics {
class IAnalyticsController;
class IContentParametersCollector;
} // namespace Orvane::Analytics
namespace Orvane::Localization {
class TextLocalizer;
}
namespace Orvane::Protocol {
struct ToonResource;
}
namespace Orvane::Reader {
class IReadPageScreenManager;
}
namespace Orvane::Series {
class ComicPageScreensManager;
}

namespace Orvane::Onboarding {

class IOnboardingManager;
class OnboardingTagView;
struct OnboardingCoversSettings;

// One offered title: its shipped cover, the coloured genre line and the tags that fit the row.
// A pick ends the onboarding and starts the title's first episode over the main screen.
class OnboardingToonCard : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "OnboardingToonCard";
    static constexpr std::string_view MainScreenType = "MainScreen";

    // Pointers to nodes and components of the card's own tree. Any of them may be null, in which
    // case the step that needs it is skipped.
    struct Parts {
        Platform::Button* button = nullptr;
        Platform::Image* cover = nullptr;
        Platform::Text* genreText = nullptr;
        Localization::TextLocalizer* genreLocalizer = nullptr;
        Platform::RectTransform* tagsContainer = nullptr;
        Platform::HorizontalLayoutGroup* tagsContainerLayoutGroup = nullptr;
        // Name of the chip's template; when empty, no tags are shown.
        std::string tagViewTemplate;
        std::shared_ptr<const OnboardingCoversSettings> coversSettings;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnDestroy() override;

    void Setup(const OnboardingToonSelectionConfig& config, std::shared_ptr<const Protocol::ToonResource> toon);
    // What a click does.
    void Select();

    // Null when the configured id had no matching title.
    const std::shared_ptr<const Protocol::ToonResource>& Toon() const { return _toonResource; }
    const Parts& GetParts() const { return _parts; }

private:
    void SetTags();

    Parts _parts;
    // Passed along when chips are created from their template.
    Platform::Container* _instantiator = nullptr;
    Analytics::IAnalyticsController* _analyticsController = nullptr;
    const Analytics::IContentParametersCollector* _contentParameters = nullptr;
    IScreenManager* _screenManager = nullptr;
    Reader::IReadPageScreenManager* _readPageScreenManager = nullptr;
    IOnboardingManager* _onboardingManager = nullptr;
    Series::ComicPageScreensManager* _comicPageScreensManager = nullptr;
    // Shared, so Select can keep the title alive after the card has closed its own screen.
    std::shared_ptr<const Protocol::ToonResource> _toonResource;
    // Its callback captures this card, so OnDestroy resets it.
    Platform::Subscription _click;
};

} // namespace Orvane::Onboarding
