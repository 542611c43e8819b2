#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/core/config/records/HomeTabConfig.h"

namespace Platform {
class Image;
}
namespace Orvane::Localization {
class TextLocalizer;
}
namespace Orvane::UI {
class IconsSettings;
class MultiGraphicsButton;
} // namespace Orvane::UI

namespace Orvane::Discovery {

// A button of the feed's navigation row: its icon and caption come from the configuration; a
// tap asks the feed to scroll to its block.
class HomeTabNavigationButton : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "HomeTabNavigationButton";

    Platform::Event<const std::string&> OnScrollToBlock;

    struct Parts {
        std::shared_ptr<UI::IconsSettings> iconsSettings;
        UI::MultiGraphicsButton* button = nullptr;
        Platform::Image* icon = nullptr;
        Localization::TextLocalizer* textLocalizer = nullptr;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Start() override;
    void OnDestroy() override { _clicked.Reset(); }
    void Init(const NavigationButtonSettings& settings);

    const std::optional<NavigationButtonSettings>& Settings() const { return _settings; }
    void Click();

private:
    Parts _parts;
    std::optional<NavigationButtonSettings> _settings;
    Platform::Subscription _clicked;
};

} // namespace Orvane::Discovery
