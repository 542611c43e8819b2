#pragma once

#include "app/AppOptions.h"
#include "platform/device/DeviceInfo.h"
#include "platform/di/Container.h"
#include "platform/sdk/LocalAdMediation.h"
#include "platform/sdk/LocalConsentManagement.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocalShareSheet.h"
#include "platform/sdk/LocalSignInPrompt.h"
#include "platform/sdk/LocalStoreBilling.h"
#include "src/core/startup/ManagersContainerCreator.h"
#include "src/core/time/DeviceClock.h"

#include <optional>
#include <string>

namespace Orvane::Commerce {
class IPaymentValidationService;
} // namespace Orvane::Commerce

namespace Orvane::Startup {

// What a test hands in place of a stand-in of a subsystem still to come; none in the app.
struct StandInReplacements {
    // Not owned.
    Commerce::IPaymentValidationService* paymentValidation = nullptr;
};

// What a run of the app is given from outside: the command line and, for tests, the device's
// identity, the driver's time limit and the phone SDKs' answers.
struct AppEnvironment {
    AppOptions options;
    Platform::DeviceInfoOptions device;
    ManagersContainerCreator::Settings driver;
    // What the phone's consent SDK answers; tests give a consent region here.
    Platform::Sdk::LocalConsentManagementOptions consentSdk;
    // How the share sheet answers; with a window it always asks in its dialog.
    Platform::Sdk::LocalShareSheetOptions shareSheet;
    // The store's billing; its store root is the API root, its user the one kept in the data
    // folder unless one is given here.
    Platform::Sdk::LocalStoreBillingOptions storeBilling;
    StandInReplacements standIns;
    // When not empty, the attribution SDK fails every invite link with this error.
    std::string attributionInviteLinkError;
    // The device's wall clock, the system's when null; not owned.
    const DeviceClock* deviceClock = nullptr;
    // How the Google and Facebook sign-ins answer; with a window they always ask in their dialog.
    Platform::Sdk::LocalSignInOptions googleSignIn;
    Platform::Sdk::LocalSignInOptions facebookLogin;
    // The ad network's fill; its reward callback is always the back end's.
    Platform::Sdk::LocalAdMediationOptions adMediation;
    // The notification permission's answer; with a window it always asks in its dialog.
    Platform::Sdk::LocalNotificationsOptions notifications;
};

// The three phases, each the classes of its container in binding order.
// Project: once per process. Early: the scene's container, built again on every reload.
// Regular: the managers container, built by the start-up driver under the early one.
void InstallProjectPhase(Platform::Container& project, const AppEnvironment& environment);
void InstallEarlyPhase(Platform::Container& early, const AppEnvironment& environment);
void InstallRegularPhase(Platform::Container& managers);

// The templates of the screens and popups the app builds; once per process.
void RegisterAppTemplates();

// The managers container of this early container is built and its screen stack shows the
// main screen.
bool IsFirstScreenShown(Platform::Container* early);

} // namespace Orvane::Startup
