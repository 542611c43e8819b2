/*
 * Declares the bar component, which puts its buttons behind three events so that a listener needs
 * no button pointers. SetButtons hands over the buttons, Awake connects their clicks, and each
 * click then raises the matching event.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
} // namespace Platform

namespace Orvane {

// The bar above the web view: back, reload and close.
class WebViewPanel : public Platform::Component {
public:
    // Must run before Awake, which connects the buttons set at that moment; null leaves a button
    // out.
    void SetButtons(Platform::Button* backButton, Platform::Button* reloadButton, Platform::Button* closeButton)
    {
        _backButton = backButton;
        _reloadButton = reloadButton;
        _closeButton = closeButton;
    }

    Platform::Event<>& OnBackButtonPressed() { return _onBackButtonPressed; }
    Platform::Event<>& OnReloadButtonPressed() { return _onReloadButtonPressed; }
    Platform::Event<>& OnCloseButtonPressed() { return _onCloseButtonPressed; }

    Platform::Button* BackButton() const { return _backButton; }
    Platform::Button* ReloadButton() const { return _reloadButton; }
    Platform::Button* CloseButton() const { return _closeButton; }

    void Awake() override;

private:
    Platform::Button* _backButton = nullptr;
    Platform::Button* _reloadButton = nullptr;
    Platform::Button* _closeButton = nullptr;
    Platform::Event<> _onBackButtonPressed;
    Platform::Event<> _onReloadButtonPressed;
    Platform::Event<> _onCloseButtonPressed;
    // Declared after the events, so these are destroyed before the events their handlers raise.
    Platform::Subscription _backClick;
    Platform::Subscription _reloadClick;
    Platform::Subscription _closeClick;
};

} // namespace Orvane
