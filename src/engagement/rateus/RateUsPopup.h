/*
 * Declares the first popup of the rate-us flow, which the rate-us manager opens. Inject fills the
 * pointers, Awake lays out the content and binds the two buttons, and either handler closes the
 * popup. Rating also marks the flow completed, while "no" leaves that decision to the feedback
 * popup.
 */
#pragma once

#include "platform/scene/TemplateRegistry.h"
#include "src/screens/UniversalPopup.h"

#include <string_view>

namespace Platform {
class DeviceInfo;
}
namespace Orvane {
class AppSettings;
namespace Analytics {
class IAnalyticsController;
}
} // namespace Orvane

namespace Orvane::Engagement {

class RateUsManager;

// Does the user like the app? Rating opens the store page; "no" leads to the feedback popup.
class RateUsPopup final : public UniversalPopup {
public:
    // Must stay equal to RateUsManager::RateUsPopupType, a separate constant by which the manager
    // opens this screen.
    static constexpr std::string_view ScreenType = "RateUsPopup";
    static constexpr std::string_view TemplatePath = "Popups/RateUsPopup";
    static constexpr std::string_view ScreenId = "rate_us_popup";
    static constexpr std::string_view TitleKey = "rate_us_title";
    static constexpr std::string_view BodyKey = "rate_us_desc";
    static constexpr std::string_view RateKey = "rate_us_rate_btn";
    static constexpr std::string_view NoKey = "rate_us_no_btn";

    void Inject(Platform::Container& container) override;
    void Awake() override;

    void OnRateButtonPressed();
    void OnNoButtonPressed();

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    // These four are resolved from the container and not owned. They are null before Inject, so
    // the handlers check them.
    Analytics::IAnalyticsController* _analyticsController = nullptr;
    RateUsManager* _rateUsManager = nullptr;
    Platform::DeviceInfo* _deviceInfo = nullptr;
    const AppSettings* _appSettings = nullptr;
};

} // namespace Orvane::Engagement
