#pragma once

#include "platform/scene/TemplateRegistry.h"
#include "src/screens/BaseScreen.h"
#include "src/screens/IMainScreen.h"

#include <string_view>

namespace Orvane {

// Stands in for the app's root screen until the catalogue is built: a plain page with the
// app's name, registered under the main screen's type.
class MainScreenPlaceholder : public BaseScreen, public IMainScreen {
public:
    static constexpr std::string_view ScreenType = "MainScreen";
    static constexpr std::string_view TemplatePath = "Screens/MainScreen";

    bool DisableObjectOnSleep() const override { return false; }
    bool CanBeClosedByDeepLink() const override { return false; }
    // The root screen stays; the back key does not close it.
    void OnBackButtonPressed() override { }

    static void RegisterTemplate(Platform::TemplateRegistry& templates);
};

} // namespace Orvane
