#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/ui/CanvasGroup.h"
#include "src/screens/BaseScreen.h"

#include <functional>
#include <string_view>

namespace Orvane {

// What a popup needs of a button: whether it is shown and usable, its visibility and clicks.
// The template's button component is wrapped in one of these.
class IPopupButton {
public:
    virtual ~IPopupButton() = default;
    virtual bool IsActiveAndEnabled() const = 0;
    virtual void SetActive(bool active) = 0;
    [[nodiscard]] virtual Platform::Subscription SubscribeClick(std::function<void()> handler) = 0;
};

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
    void SetCloseButton(IPopupButton* button) { _closeButton = button; }
    // Closes this popup and leaves the rest unchanged. Active only when the screen below is also a popup.
    void SetBackButton(IPopupButton* button) { _backButton = button; }

protected:
    void OnActivated() override;
    Platform::Tween StartShowAnimation(bool fullAnimationTime) override;
    Platform::Tween StartHideAnimation() override;
    virtual void OnCloseButtonPressed();

    Platform::CanvasGroup* _popupBackground = nullptr;
    IPopupButton* _closeButton = nullptr;
    IPopupButton* _backButton = nullptr;

private:
    Platform::Subscription _closeClick;
    Platform::Subscription _backClick;
};

} // namespace Orvane
