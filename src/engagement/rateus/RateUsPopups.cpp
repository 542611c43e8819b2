/*
 * Builds the two popups of the rate-us flow and turns their buttons into analytics results, flow
 * state and screen changes. Both are set up alike: a template adds the component, Inject resolves
 * its services and Awake lays out the content with its handlers. "No" on the first popup opens the
 * second. Rating or choosing feedback tells the manager that the flow is completed, which stops
 * further prompts; the other ways out leave it open.
 */
#include "platform/device/DeviceInfo.h"
#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "src/backend/client/AppSettings.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/ParameterNames.h"
#include "src/engagement/rateus/RateUsFeedbackPopup.h"
#include "src/engagement/rateus/RateUsManager.h"
#include "src/engagement/rateus/RateUsPopup.h"
#include "src/screens/IScreenManager.h"

#include <string>

namespace Orvane::Engagement {

namespace {

// Both popups send the same event and differ only in the result value; without an analytics
// service nothing is sent.
void SendRateGame(Analytics::IAnalyticsController* analytics, const char* result)
{
    if (analytics != nullptr)
        analytics->SendEvent(Analytics::EventNames::RateGame, Analytics::ParameterNames::Result, result);
}

} // namespace

void RateUsPopup::Inject(Platform::Container& container)
{
    UniversalPopup::Inject(container);
    _analyticsController = &container.Resolve<Analytics::IAnalyticsController>();
    _rateUsManager = &container.Resolve<RateUsManager>();
    _deviceInfo = &container.Resolve<Platform::DeviceInfo>();
    _appSettings = &container.Resolve<AppSettings>();
}

void RateUsPopup::Awake()
{
    UniversalPopup::Awake();
    // The handlers capture this, so the buttons must not call them once the popup is gone.
    AddImage(UniversalPopupImageType::Logo)
        .EnableHeaderText(std::string(TitleKey))
        .EnableBodyText(std::string(BodyKey))
        .AddTextButton(
            UniversalPopupButtonType::NoTextButton, std::string(NoKey), [this] { OnNoButtonPressed(); }, false)
        .AddTextButton(
            UniversalPopupButtonType::YesTextButton, std::string(RateKey), [this] { OnRateButtonPressed(); }, false);
    SetAnalyticsScreenId(std::string(ScreenId));
}

void RateUsPopup::OnRateButtonPressed()
{
    // The event, the closing and the completed flow all come before the store page opens, so the
    // choice is already saved when the user leaves the app.
    SendRateGame(_analyticsController, "store_rating");
    // Members are still read after this call, so closing must not destroy the popup on the spot.
    CloseScreen(false);
    if (_rateUsManager != nullptr)
        _rateUsManager->SetRateUsFlowCompleted();
    // A missing link still goes to the opener, which records it.
    if (_deviceInfo != nullptr && _appSettings != nullptr)
        _deviceInfo->OpenUrl(_appSettings->Data().externalsSettings.androidPlayMarketLink);
}

void RateUsPopup::OnNoButtonPressed()
{
    // No result is sent for "no" itself; the feedback popup reports how the flow went on. It is
    // requested before this popup closes, and without a screen manager this one simply closes.
    if (IScreenManager* stack = ScreenManager())
        stack->CreateScreen(RateUsFeedbackPopup::ScreenType);
    CloseScreen(false);
}

void RateUsPopup::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName(std::string(ScreenType));
        // BuildView takes the popup component, so it is added to the root first.
        BuildView(root, root.AddComponent<RateUsPopup>());
    });
}

void RateUsFeedbackPopup::Inject(Platform::Container& container)
{
    UniversalPopup::Inject(container);
    _analyticsController = &container.Resolve<Analytics::IAnalyticsController>();
    _rateUsManager = &container.Resolve<RateUsManager>();
}

void RateUsFeedbackPopup::Awake()
{
    UniversalPopup::Awake();
    // Declining is a valid answer here, so the close button is switched on at the end of the
    // chain, unlike on the first popup.
    AddImage(UniversalPopupImageType::Logo)
        .EnableHeaderText(std::string(TitleKey))
        .EnableBodyText(std::string(BodyKey))
        .AddTextButton(
            UniversalPopupButtonType::YesTextButton, std::string(FeedbackKey), [this] { OnFeedbackButtonPressed(); },
            false)
        .SetActiveCloseButton(true);
    SetAnalyticsScreenId(std::string(ScreenId));
}

// Completes the flow just as a rating does, so the prompt does not come back.
void RateUsFeedbackPopup::OnFeedbackButtonPressed()
{
    SendRateGame(_analyticsController, "email_feedback");
    if (_rateUsManager != nullptr)
        _rateUsManager->SetRateUsFlowCompleted();
    CloseScreen(false);
}

void RateUsFeedbackPopup::OnCloseButtonPressed()
{
    // Only reports the result and leaves the flow open, so the prompt can return after the repeat
    // delay.
    SendRateGame(_analyticsController, "not_now");
    UniversalPopup::OnCloseButtonPressed();
}

void RateUsFeedbackPopup::OnBackButtonPressed()
{
    // The base handles the press first and the event follows, so the popup must still exist when
    // the base call returns.
    UniversalPopup::OnBackButtonPressed();
    SendRateGame(_analyticsController, "closed");
}

void RateUsFeedbackPopup::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName(std::string(ScreenType));
        BuildView(root, root.AddComponent<RateUsFeedbackPopup>());
    });
}

} // namespace Orvane::Engagement
