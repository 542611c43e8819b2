/*
 * Declares a banner component that listens to its button only while enabled.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

#include <string_view>

namespace Platform {
class Button;
class TemplateRegistry;
} // namespace Platform

namespace Orvane {
class IScreenManager;
}

namespace Orvane::Engagement {

// Advertises the newsletter; a tap opens its screen.
class NewsletterBanner : public Platform::Component {
public:
    static constexpr std::string_view TemplatePath = "Newsletter/NewsletterBanner";

    // Must come before OnEnable, which subscribes to the button it finds and does not look again.
    void SetButton(Platform::Button* button) { _button = button; }

    void Inject(Platform::Container& container) override;
    void OnEnable() override;
    // Drops the handler, which captures this; the next OnEnable subscribes afresh.
    void OnDisable() override { _click.Reset(); }

    void OnClick();

private:
    IScreenManager* _screenManager = nullptr;
    Platform::Button* _button = nullptr;
    Platform::Subscription _click;
};

} // namespace Orvane::Engagement
