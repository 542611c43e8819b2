/*
 * Declares the agreement popup and the set of views its template hands over. The views arrive as
 * one struct, so colours and sprites for both toggle states travel with the widgets they apply to.
 */
#pragma once

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Subscription.h"
#include "src/screens/PopupScreen.h"

#include <memory>
#include <string_view>

namespace Platform {
class Image;
class Text;
class Toggle;
} // namespace Platform

namespace Orvane::Screens {

// The first step of deleting the account: OK works only once the reader has ticked the agreement.
class AccountDeletionPopup : public PopupScreen {
public:
    static constexpr std::string_view ScreenType = "AccountDeletionPopup";
    static constexpr std::string_view TemplatePath = "Popups/AccountDeletionPopup";
    static constexpr std::string_view ScreenId = "account_delete_popup";
    // Has to equal the ScreenType of AccountDeletionConfirmationPopup. Naming it here avoids
    // including that header, but the compiler does not check the match.
    static constexpr std::string_view ConfirmationPopupType = "AccountDeletionConfirmationPopup";

    struct Views {
        // The widgets are plain pointers that this popup does not own, and a null one is skipped
        // where it is used.
        Platform::Toggle* agreeToggle = nullptr;
        Platform::Button* okButton = nullptr;
        Platform::Text* toggleText = nullptr;
        Platform::Image* toggleBackground = nullptr;
        Platform::Color activeBackgroundColor;
        Platform::Color activeTextColor;
        Platform::Color inactiveColor;
        // The sprites are shared, so the popup keeps both alive and can swap between them at each
        // toggle change.
        std::shared_ptr<Platform::Sprite> activeSprite;
        std::shared_ptr<Platform::Sprite> inactiveSprite;
    };

    void SetViews(Views views) { _views = std::move(views); }
    const Views& GetViews() const { return _views; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnToggleChanged(bool isOn);
    void OnOk();

    Views _views;
    Platform::Subscription _toggleChanged;
    Platform::Subscription _okClick;
};

} // namespace Orvane::Screens
