/*
 * Shows one configured icon and caption and turns taps into scroll requests carrying the block's
 * slug; Init stores the settings that Click later reads, while Start connects the button.
 */
#include "src/discovery/home/HomeTabNavigationButton.h"

#include "platform/ui/Image.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/helpers/IconsSettings.h"

namespace Orvane::Discovery {

void HomeTabNavigationButton::Init(const NavigationButtonSettings& settings)
{
    _settings = settings;
    std::shared_ptr<Platform::Sprite> normal;
    std::shared_ptr<Platform::Sprite> pressed;
    // A missing icon is logged and the button keeps the sprites it had, while the caption is still
    // set.
    if (_parts.iconsSettings && _parts.iconsSettings->TryGetIcons(settings.icon, normal, pressed)) {
        if (_parts.button) {
            _parts.button->SetSpriteForState(_parts.icon, normal, UI::MultigraphicState::Normal);
            _parts.button->SetSpriteForState(_parts.icon, pressed, UI::MultigraphicState::Pressed);
        }
    } else {
        Vessik::LogError("Icon with name " + settings.icon + " isn't found", LogChannel);
    }
    if (_parts.textLocalizer) {
        _parts.textLocalizer->SetLocalizationKey(settings.localizationKey);
        _parts.textLocalizer->SetAutoLocalize(true);
        _parts.textLocalizer->Localize({});
    }
}

void HomeTabNavigationButton::Start()
{
    if (_parts.button)
        _clicked = _parts.button->onClick.Subscribe([this] { Click(); });
}

void HomeTabNavigationButton::Click()
{
    // A tap that comes before Init has no slug to send and is ignored.
    if (_settings)
        OnScrollToBlock.Invoke(_settings->blockSlug);
}

} // namespace Orvane::Discovery
