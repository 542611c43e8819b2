/*
 * Guards the first step of account deletion with an agreement toggle. The toggle's state drives
 * the colours, the sprite and whether OK can be pressed, all through OnToggleChanged. OK opens the
 * confirmation popup and closes this one; nothing is deleted here.
 */
#include "src/community/profile/AccountDeletionPopup.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/screens/IScreenManager.h"

#include <string>

namespace Orvane::Screens {

void AccountDeletionPopup::Awake()
{
    PopupScreen::Awake();
    SetAnalyticsScreenId(std::string(ScreenId));
}

void AccountDeletionPopup::Start()
{
    PopupScreen::Start();
    // Set without notifying, because the direct call below applies the unticked look. That call
    // also locks OK when there is no toggle.
    if (_views.agreeToggle != nullptr)
        _views.agreeToggle->SetIsOnWithoutNotify(false);
    OnToggleChanged(false);
}

void AccountDeletionPopup::OnEnable()
{
    PopupScreen::OnEnable();
    if (_views.agreeToggle != nullptr)
        _toggleChanged = _views.agreeToggle->onValueChanged.Subscribe([this](bool isOn) { OnToggleChanged(isOn); });
    if (_views.okButton != nullptr)
        _okClick = _views.okButton->onClick.Subscribe([this] { OnOk(); });
}

void AccountDeletionPopup::OnDisable()
{
    PopupScreen::OnDisable();
    _toggleChanged.Reset();
    _okClick.Reset();
}

void AccountDeletionPopup::OnToggleChanged(bool isOn)
{
    // Text and background have their own active colours but share one inactive colour.
    if (_views.toggleText != nullptr)
        _views.toggleText->SetColor(isOn ? _views.activeTextColor : _views.inactiveColor);
    if (_views.toggleBackground != nullptr) {
        _views.toggleBackground->SetColor(isOn ? _views.activeBackgroundColor : _views.inactiveColor);
        _views.toggleBackground->SetSprite(isOn ? _views.activeSprite : _views.inactiveSprite);
    }
    if (_views.okButton != nullptr)
        _views.okButton->SetInteractable(isOn);
}

void AccountDeletionPopup::OnOk()
{
    // The next popup is asked for before this one closes.
    if (_screenManager != nullptr)
        _screenManager->CreateScreen(ConfirmationPopupType);
    CloseScreen(false);
}

} // namespace Orvane::Screens
