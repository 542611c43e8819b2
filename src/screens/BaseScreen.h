#pragma once

#include "platform/di/Container.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/IBaseScreen.h"
#include "src/screens/IScreenAnimations.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Orvane {

class IScreenManager;
class ScreenAnimationsBehaviour;

// Base of every screen and popup: a component on the root of the screen's template, driven
// by the stack that created it (init, activation, focus, sleep and wake, close).
//
// Every virtual step is defined in this header, so the type needs no key function and modules
// below the screens can look screens up by type without linking them.
class BaseScreen : public Platform::Component, public IBaseScreen {
public:
    static constexpr std::string_view LogChannel = "BaseScreen";
    static constexpr float FadeTime = 0.2f;

    BaseScreen();
    ~BaseScreen() override = default;

    void Inject(Platform::Container& container) override
    {
        _analyticsController = container.TryResolve<Analytics::IAnalyticsController>();
    }

    // The flags the stack reads.
    virtual bool IsMultiTouch() const { return false; }
    virtual bool DisableObjectOnSleep() const { return true; }
    virtual bool KeepScreenBelowInteractable() const { return false; }
    virtual bool IsFullscreenOpaqueWhenFadedIn() const { return true; }
    virtual bool CanBeClosedByDeepLink() const { return true; }
    virtual std::string AnalyticsScreenId() const { return _analyticsScreenId; }
    // Asked only when a delayed screen is about to be shown.
    virtual bool IsRelevant() const { return true; }

    // Called by the stack right after the template was instantiated under its layer.
    void Init(std::string id, IScreenManager& screenManager);
    // Called by the stack when it pushes the screen.
    void Activate(bool showInstantly, bool fullAnimationTime);

    // Called by the stack once it has removed the screen: OnClose, then hide and destroy.
    virtual void ClosedByScreenManager(bool hideInstantly)
    {
        _onClose.Invoke();
        if (hideInstantly || (!IsVisible() && _canvasGroup && _canvasGroup->Alpha() <= 0.0f)) {
            DestroyScreen();
            return;
        }
        Platform::Tween hide = StartHideAnimation();
        if (!hide.IsActive()) {
            DestroyScreen();
            return;
        }
        hide.OnComplete([this] { DestroyScreen(); });
    }

    // The back key on the top screen: closes it unless a screen says otherwise.
    virtual void OnBackButtonPressed() { CloseScreen(false); }

    // Asks the owning stack to close this screen.
    virtual void CloseScreen(bool closeInstantly) { AskStackToClose(closeInstantly); }
    void CloseScreen() { CloseScreen(false); }
    // Closes the screen when its stack still holds it.
    bool TryCloseScreenIfOpened();

    virtual void OnScreenFocusEnter()
    {
        _hasFocus = true;
        _onFocusChanged.Invoke(true);
        SendScreenOpenBaseEvent();
    }
    virtual void OnScreenFocusLeave()
    {
        _hasFocus = false;
        _onFocusChanged.Invoke(false);
    }

    virtual void Sleep(bool stayVisible)
    {
        if (stayVisible) {
            _canvasGroup->SetAlpha(1.0f);
            if (DisableObjectOnSleep())
                GetNode().SetActive(true);
        } else {
            Platform::Tween hide = StartHideAnimation();
            if (DisableObjectOnSleep()) {
                if (hide.IsActive())
                    hide.OnComplete([this] { GetNode().SetActive(false); });
                else
                    GetNode().SetActive(false);
            }
        }
        SetInputEnabled(false);
        _isSleeping = true;
        _isVisible = stayVisible;
    }

    virtual void WakeUp()
    {
        if (DisableObjectOnSleep())
            GetNode().SetActive(true);
        Show(_isVisible, false);
        _isVisible = true;
        _isSleeping = false;
    }

    // Plays the hide animation; the screen stays in its stack.
    Platform::Task<> HideScreenAsync();
    // Fully opaque and taking input at once.
    void ShowScreenImmediately();

    const std::string& Id() const { return _id; }
    bool HasFocus() const { return _hasFocus; }
    bool IsFullscreenOpaque() const { return _isFullscreenOpaqueValue; }
    bool IsVisible() const { return _isVisible; }
    bool IsSleeping() const { return _isSleeping; }
    Platform::CanvasGroup* CanvasGroup() const { return _canvasGroup; }
    IScreenManager* ScreenManager() const { return _screenManager; }
    // Completes with true once the closed screen is destroyed.
    Platform::Task<bool> ClosedAsync() const { return _onCloseSource.GetTask(); }

    Platform::Event<>& OnClose() { return _onClose; }
    Platform::Event<bool>& OnFocusChanged() { return _onFocusChanged; }

    // The registry type the stack created the screen as (a screen class names its own in a
    // `static constexpr std::string_view ScreenType`); empty for a screen made elsewhere.
    const std::string& TypeName() const { return _typeName; }
    void SetTypeName(std::string name) { _typeName = std::move(name); }

    // An animation component on the template that replaces the default fade.
    void SetScreenAnimationsOverride(ScreenAnimationsBehaviour* animations) { _screenAnimationsOverride = animations; }
    // The tween id of extra tweens that belong to the show animation.
    const void* AdditionalShowAnimationTweenersId() const { return &_additionalShowAnimationTweenersId; }

protected:
    virtual void SetAnalyticsScreenId(std::string value) { _analyticsScreenId = std::move(value); }
    virtual bool IsSendScreenOpenAnalyticsAutomatically() const { return true; }

    virtual void OnActivated() { }

    virtual Platform::Tween StartShowAnimation(bool fullAnimationTime)
    {
        SetInputEnabled(false);
        return _screenAnimations->ShowAnimation(fullAnimationTime);
    }
    virtual void OnShowAnimationComplete()
    {
        _canvasGroup->SetAlpha(1.0f);
        SetInputEnabled(true);
        SetIsFullscreenOpaque(IsFullscreenOpaqueWhenFadedIn());
    }
    virtual Platform::Tween StartHideAnimation()
    {
        SetInputEnabled(false);
        OnHideAnimationStart();
        return _screenAnimations->HideAnimation();
    }
    virtual void OnHideAnimationStart() { }

    virtual void SendScreenOpenBaseEvent()
    {
        if (!IsSendScreenOpenAnalyticsAutomatically() || !_analyticsController)
            return;
        const std::string screenId = AnalyticsScreenId();
        if (screenId.empty())
            return;
        _analyticsController->SendEvent("screen_open", {{"screen_id", screenId}});
    }

    // Changing the value tells the stack.
    void SetIsFullscreenOpaque(bool value);
    void SetInputEnabled(bool enabled);

    IScreenManager* _screenManager = nullptr;
    std::function<void(bool)> _closeThroughStack;
    Analytics::IAnalyticsController* _analyticsController = nullptr;

private:
    void Show(bool instantly, bool fullAnimationTime);
    void DestroyScreen();
    // Inline, with the stack's call captured at Init, so closing a screen needs no symbol of
    // the screens module in the modules below it.
    void AskStackToClose(bool closeInstantly)
    {
        if (_closeThroughStack)
            _closeThroughStack(closeInstantly);
    }

    // Only its address is used, as the id of the extra show tweens.
    char _additionalShowAnimationTweenersId = 0;
    Platform::Event<> _onClose;
    Platform::Event<bool> _onFocusChanged;
    bool _hasFocus = false;
    Platform::CanvasGroup* _canvasGroup = nullptr;
    std::string _id;
    std::string _typeName;
    bool _isFullscreenOpaqueValue = false;
    bool _isVisible = true;
    bool _isSleeping = false;
    Platform::TaskCompletionSource<bool> _onCloseSource;
    std::string _analyticsScreenId;
    IScreenAnimations* _screenAnimations = nullptr;
    std::unique_ptr<IScreenAnimations> _defaultAnimations;
    ScreenAnimationsBehaviour* _screenAnimationsOverride = nullptr;
};

} // namespace Orvane
