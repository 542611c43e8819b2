#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h" // Button is complete only with it (g++)
#include "platform/ui/CanvasGroup.h"
#include "src/screens/BaseScreen.h"

#include <string_view>

namespace Orvane {

// A screen that is never fullscreen-opaque, with an optional background, close and back button.
// A screen is a popup exactly when it derives from this class.
class PopupScreen : public BaseScreen {
public:
    static constexpr std::string_view LogChannel = "PopupScreen";

    bool IsFullscreenOpaqueWhenFadedIn() const override { return false; }
    // Closes only when a back or close button is shown and usable; otherwise ignored.
    void OnBackButtonPressed() override;

    void OnEnable() override;
    void OnDisable() override;

    // Template settings.
    // Fades in and out with the popup.
    void SetPopupBackground(Platform::CanvasGroup* background) { _popupBackground = background; }
    // Closes this popup and every popup under it, stopping at the first screen.
    void SetCloseButton(Platform::Button* button) { _closeButton = button; }
    // Closes this popup and leaves the rest unchanged. Active only when the screen below is also a popup.
    void SetBackButton(Platform::Button* button) { _backButton = button; }

protected:
    void OnActivated() override;
    Platform::Tween StartShowAnimation(bool fullAnimationTime) override;
    Platform::Tween StartHideAnimation() override;
    virtual void OnCloseButtonPressed();

    Platform::CanvasGroup* _popupBackground = nullptr;
    Platform::Button* _closeButton = nullptr;
    Platform::Button* _backButton = nullptr;

private:
    Platform::Subscription _closeClick;
    Platform::Subscription _backClick;
};

} // namespace Orvane
