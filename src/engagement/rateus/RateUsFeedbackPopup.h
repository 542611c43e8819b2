/*
 * Declares the second popup of the rate-us flow, built on the general popup. The feedback, close
 * and back buttons each have their own handler, so each way out can report its own result, and
 * only the feedback button marks the flow completed.
 */
#pragma once

#include "platform/scene/TemplateRegistry.h"
#include "src/screens/UniversalPopup.h"

#include <string_view>

namespace Orvane::Analytics {
class IAnalyticsController;
}

namespace Orvane::Engagement {

class RateUsManager;

// After "no" on the rate-us popup: the feedback button records the choice; closing it leaves
// the prompt free to return later.
class RateUsFeedbackPopup final : public UniversalPopup {
public:
    // RateUsPopup passes this name to the screen manager to open the popup.
    static constexpr std::string_view ScreenType = "RateUsFeedbackPopup";
    static constexpr std::string_view TemplatePath = "Popups/RateUsFeedbackPopup";
    static constexpr std::string_view ScreenId = "rate_us_feedback_popup";
    static constexpr std::string_view TitleKey = "rate_us_feedback_title";
    static constexpr std::string_view BodyKey = "rate_us_feedback_desc";
    static constexpr std::string_view FeedbackKey = "rate_us_feedback_btn";

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnBackButtonPressed() override;

    void OnFeedbackButtonPressed();

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

protected:
    void OnCloseButtonPressed() override;

private:
    void SendResult(const char* result);

    // Both pointers are filled by Inject and not owned; they are null until then, so they are
    // checked before use.
    Analytics::IAnalyticsController* _analyticsController = nullptr;
    RateUsManager* _rateUsManager = nullptr;
};

} // namespace Orvane::Engagement
