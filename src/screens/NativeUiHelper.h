#pragma once

#include "platform/sdk/INativeAlerts.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/engagement/IAnalyticsController.h"

#include <string_view>

namespace Orvane {

// The two messages shown in the phone's own alert dialog, labelled in the current language.
class NativeUiHelper {
public:
    static constexpr std::string_view LogChannel = "NativeUiHelper";

    NativeUiHelper(const Localization::ILocalizationManager& localizationManager,
                   Analytics::IAnalyticsController& analyticsController, Platform::INativeAlerts& nativeAlerts)
        : _localizationManager(localizationManager), _analyticsController(analyticsController),
          _nativeAlerts(nativeAlerts)
    {
    }

    // Asks to allow a permission in the app's settings page.
    void ShowSettingsPopup();
    // No connection.
    void ShowErrorPopup();

private:
    void SendScreenOpen(const char* screenId);

    const Localization::ILocalizationManager& _localizationManager;
    Analytics::IAnalyticsController& _analyticsController;
    Platform::INativeAlerts& _nativeAlerts;
};

} // namespace Orvane
