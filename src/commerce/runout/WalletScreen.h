#pragma once

#include "platform/runtime/Subscription.h"
#include "src/screens/BaseScreen.h"

#include <string_view>

namespace Platform {
class Button;
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Commerce {

// The reader's wallet: a frame whose content comes from its template, with a close button.
class WalletScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "WalletScreen";
    static constexpr std::string_view TemplatePath = "Screens/WalletScreen";

    void Start() override;
    void OnDestroy() override;

    void SetCloseButton(Platform::Button* button) { _closeButton = button; }

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    Platform::Button* _closeButton = nullptr;
    Platform::Subscription _close;
};

} // namespace Orvane::Commerce
