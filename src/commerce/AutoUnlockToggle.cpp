/*
 * Ties a toggle to the auto-unlock state of one title. A change on the toggle goes through
 * OnValueChanged to the service, and SetToon brings the service's state back to the toggle
 * silently. SetToon is the step that reads this state, so the toggle and the injected service have
 * to be in place before it.
 */
#include "src/commerce/AutoUnlockToggle.h"

#include "platform/di/Container.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/screens/overlay/OverlayMenu.h"
#include "src/ui/buttons/MultiGraphicsToggleExtensions.h"

namespace Orvane::Commerce {

void AutoUnlockToggle::Inject(Platform::Container& container)
{
    _autoUnlockService = &container.Resolve<IAutoUnlockService>();
    _popupHelper = &container.Resolve<UniversalPopupHelper>();
}

// Set up as the template gives the parts, so a switch built after the component woke works too.
void AutoUnlockToggle::SetToggle(Platform::Toggle* toggle)
{
    _toggle = toggle;
    // Dropped before the null check, so passing null also disconnects the earlier toggle.
    _valueChanged.Reset();
    if (_toggle == nullptr)
        return;
    _toggle->SetInteractable(HasToon());
    _valueChanged = _toggle->onValueChanged.Subscribe([this](bool value) { OnValueChanged(value); });
}

void AutoUnlockToggle::SetInfoButton(Platform::Button* infoButton)
{
    _infoClick.Reset();
    if (infoButton != nullptr)
        _infoClick = infoButton->onClick.Subscribe([this] { OnInfoClick(); });
}

void AutoUnlockToggle::SetOverlayMenu(OverlayMenu* overlayMenu)
{
    _overlayMenu = overlayMenu != nullptr ? overlayMenu->WeakAs<OverlayMenu>() : Platform::WeakRef<OverlayMenu>();
}

void AutoUnlockToggle::SetToon(int toonId, std::shared_ptr<Protocol::EpisodeResource> episodeResource)
{
    _toonId = toonId;
    _episode = std::move(episodeResource);
    if (_toggle == nullptr)
        return;
    _toggle->SetInteractable(HasToon());
    // Without a title the shown state stays as it was. The silent setter matters: a notifying one
    // would run OnValueChanged and send the state just read back to the service.
    if (HasToon() && _autoUnlockService != nullptr)
        UI::MultiGraphicsToggleExtensions::SetIsOnWithoutNotifyWithMultiGraphicsSupport(
            _toggle, _autoUnlockService->IsAutoUnlockEnabled(_toonId));
}

void AutoUnlockToggle::OnValueChanged(bool value)
{
    // Code can still flip a toggle that is not interactable, so the title is checked again here.
    if (HasToon() && _autoUnlockService != nullptr)
        _autoUnlockService->EnableAutoUnlock(_toonId, _episode, value);
}

void AutoUnlockToggle::OnInfoClick()
{
    if (_popupHelper != nullptr)
        _popupHelper->ShowAutoUnlockInfoPopup();
    // Hidden even when there is no popup helper; the weak reference gives null once the menu is
    // gone.
    if (OverlayMenu* menu = _overlayMenu.Get())
        menu->Hide(true);
}

} // namespace Orvane::Commerce
