/*
 * Fills the process-wide container with the platform services, the preferences and files helpers,
 * the local phone SDKs and a few controllers that outlive a scene reload. The environment's
 * settings are copied into locals, adjusted where needed and captured by value, so the SDK
 * factories keep their own options when they run. Inside a factory the collaborators come from the
 * container it is handed, chiefly the device folders, the HTTP client and the native alerts. One
 * API root, worked out up front, prefixes the back-end addresses built here. A scene must already
 * be current when the install function is called.
 */
#include "app/PlatformInstaller.h"
#include "app/startup/AppPhases.h"
#include "app/startup/DataAssetInstaller.h"
#include "platform/device/DeviceFolders.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalAdMediation.h"
#include "platform/sdk/LocalAppServices.h"
#include "platform/sdk/LocalAdvertisingId.h"
#include "platform/sdk/LocalAttribution.h"
#include "platform/sdk/LocalShareSheet.h"
#include "platform/window/Clipboard.h"
#include "platform/sdk/LocalConsentManagement.h"
#include "platform/sdk/LocalFacebookLogin.h"
#include "platform/sdk/LocalGoogleSignIn.h"
#include "platform/input/EventSystem.h"
#include "platform/sdk/LocalNativeAlerts.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocalStoreBilling.h"
#include "src/backend/client/AppSettings.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/core/config/FirebaseController.h"
#include "src/core/logging/LogsController.h"
#include "src/core/startup/AppStatistics.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/core/storage/AppFilesUtility.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/util/RoutineHost.h"
#include "src/engagement/notifications/DeviceNotificationsController.h"
#include "src/community/login/FacebookController.h"
#include "src/community/login/GoogleLoginService.h"
#include "src/screens/version/UpdateGame.h"

#include <memory>
#include <string>

namespace Orvane::Startup {

namespace {

// Counts the launch once per process, before anything reads the counter.
struct LaunchCounter {
    // All the work is in the constructor: building the object counts the launch, and nothing is
    // stored. It takes the container so that the preferences can be resolved before they are
    // handed to the count.
    explicit LaunchCounter(Platform::Container& container)
    {
        AppStatistics::CountLaunch(container.Resolve<StorageSystem::AppPreferences>());
    }
};

// A root given in the options wins, and an empty one falls back to the production address. Callers
// append paths that start with a slash, so a root R gives R/config/remote-config.json, and a root
// given with a trailing slash would give two slashes in a row.
std::string ApiRoot(const AppEnvironment& environment)
{
    return environment.options.apiRoot.empty() ? std::string(ServerEndpointsConfig::DefaultProdApiUrl)
                                               : environment.options.apiRoot;
}

} // namespace

// The bindings made with an instance create their object during this call, while a factory is only
// stored with its captures. Code that needs the environment later must therefore capture a copy
// here, as the option locals below do.
void InstallProjectPhase(Platform::Container& project, const AppEnvironment& environment)
{
    InstallPlatformServices(project, environment.options, environment.device);
    project.Bind<StorageSystem::AppPreferences>().FromFactory([](Platform::Container& c) {
        return std::make_unique<StorageSystem::AppPreferences>(c.Resolve<Platform::PreferenceStore>());
    });
    project.Bind<StorageSystem::AppFilesUtility>().FromFactory([](Platform::Container& c) {
        return std::make_unique<StorageSystem::AppFilesUtility>(c.Resolve<Platform::DeviceFolders>());
    });
    project.Bind<LaunchCounter>();

    // The phone SDKs, one per process.
    const std::string apiRoot = ApiRoot(environment);
    project.Bind<Platform::Sdk::LocalAppServices>().As<Platform::Sdk::IAppServices>().FromFactory(
        [apiRoot](Platform::Container& c) {
            // The SDKs keep their files together under the sdk folder of the persistent data path,
            // among them attribution.jsonl, ads.jsonl and share-sheet.jsonl. Changing the folder
            // in one place only would split them up.
            const auto folder = c.Resolve<Platform::DeviceFolders>().PersistentDataPath() / "sdk";
            return std::make_unique<Platform::Sdk::LocalAppServices>(
                c.Resolve<Platform::HttpClient>(),
                Platform::Sdk::LocalAppServicesOptions{folder, apiRoot + "/config/remote-config.json"});
        });
    // A copy of the text, so the factory owns it and does not refer back to the environment
    // argument.
    const std::string inviteLinkError = environment.attributionInviteLinkError;
    project.Bind<Platform::Sdk::LocalAttribution>()
        .As<Platform::Sdk::IAttribution, Platform::Sdk::IAttributionSdk>()
        .FromFactory([apiRoot, inviteLinkError](Platform::Container& c) {
            // The conversion data, with any deferred deep link, comes from the back end's stand-in.
            return std::make_unique<Platform::Sdk::LocalAttribution>(
                c.Resolve<Platform::DeviceFolders>().PersistentDataPath() / "sdk" / "attribution.jsonl",
                Platform::Sdk::LocalAttributionOptions{
                    {}, apiRoot + "/config/attribution-conversion.json", inviteLinkError},
                &c.Resolve<Platform::HttpClient>());
        });
    const Platform::Sdk::LocalConsentManagementOptions consentSdk = environment.consentSdk;
    project.Bind<Platform::Sdk::LocalConsentManagement>().As<Platform::Sdk::IConsentManagement>().FromFactory(
        [consentSdk](Platform::Container& c) {
            return std::make_unique<Platform::Sdk::LocalConsentManagement>(c.Resolve<Platform::PreferenceStore>(),
                                                                           consentSdk);
        });
    project.Bind<Platform::Sdk::LocalAdvertisingId>().As<Platform::Sdk::IAdvertisingIdSource>();
    // Copied because the callback address is overwritten next; whatever the environment held in
    // that field is replaced.
    Platform::Sdk::LocalAdMediationOptions adMediation = environment.adMediation;
    // The ad network's server reports rewards to the back end's stand-in of its callback.
    adMediation.rewardCallbackUrl = apiRoot + "/ad-network/rewards";
    project.Bind<Platform::Sdk::LocalAdMediation>().As<Platform::Sdk::IAdMediation>().FromFactory(
        [adMediation](Platform::Container& c) {
            return std::make_unique<Platform::Sdk::LocalAdMediation>(
                c.Resolve<Platform::DeviceFolders>().PersistentDataPath() / "sdk" / "ads.jsonl", adMediation,
                &c.Resolve<Platform::HttpClient>(), Platform::Scene::Current());
        });
    project.Bind<Platform::LocalNativeAlerts>().As<Platform::INativeAlerts>().FromFactory([](Platform::Container&) {
        // The current scene is dereferenced when the factory runs, so one must be current by then.
        // The ad mediation above takes the scene as a pointer instead.
        return std::make_unique<Platform::LocalNativeAlerts>(*Platform::Scene::Current());
    });
    Platform::Sdk::LocalStoreBillingOptions storeBilling = environment.storeBilling;
    // The store is reached through the same root as the other back-end addresses, replacing any
    // root in the environment's options.
    storeBilling.storeRoot = apiRoot;
    project.Bind<Platform::Sdk::LocalStoreBilling>()
        .As<Platform::Sdk::IStoreBilling, Platform::Sdk::IBillingCatalogue>()
        .FromFactory([storeBilling](Platform::Container& c) mutable {
            // The path needs the device folders, which are resolved from the container, so it is
            // filled in here and not with the other options. The lambda is mutable because it
            // writes to its own captured copy.
            storeBilling.userFile = c.Resolve<Platform::DeviceFolders>().PersistentDataPath() / "sdk" / "store-user";
            return std::make_unique<Platform::Sdk::LocalStoreBilling>(
                c.Resolve<Platform::HttpClient>(), &c.Resolve<Platform::INativeAlerts>(), storeBilling);
        });
    // Keeps the environment's replacements where later phases can resolve them;
    // PaymentValidationFor looks here before it turns to the bound validation service.
    project.Bind<StandInReplacements>().FromInstance(std::make_unique<StandInReplacements>(environment.standIns));
    project.Bind<Platform::Clipboard>();
    Platform::Sdk::LocalShareSheetOptions shareSheet = environment.shareSheet;
    // A run with a window always asks in a dialog, while a headless run does so only if the
    // environment demands it. With askInDialog false the result is false when headless and true
    // otherwise.
    shareSheet.askInDialog = shareSheet.askInDialog || !environment.options.headless;
    project.Bind<Platform::Sdk::LocalShareSheet>().As<Platform::Sdk::IShareSheet>().FromFactory(
        [shareSheet](Platform::Container& c) {
            // The copy callback keeps this reference, so the clipboard has to outlive the share
            // sheet.
            Platform::Clipboard& clipboard = c.Resolve<Platform::Clipboard>();
            return std::make_unique<Platform::Sdk::LocalShareSheet>(
                c.Resolve<Platform::DeviceFolders>().PersistentDataPath() / "sdk" / "share-sheet.jsonl",
                [&clipboard](const std::string& text) { clipboard.SetText(text); },
                &c.Resolve<Platform::INativeAlerts>(), shareSheet);
        });

    // The same rule as for the share sheet, shared by the two sign-ins and the notifications: a
    // window forces the dialog on, and a headless run keeps the environment's own choice.
    const bool withWindow = !environment.options.headless;
    Platform::Sdk::LocalSignInOptions googleSignIn = environment.googleSignIn;
    googleSignIn.askInDialog = googleSignIn.askInDialog || withWindow;
    project.Bind<Platform::Sdk::LocalGoogleSignIn>().As<Platform::Sdk::IGoogleSignIn>().FromFactory(
        [googleSignIn](Platform::Container& c) {
            return std::make_unique<Platform::Sdk::LocalGoogleSignIn>(
                c.Resolve<Platform::DeviceFolders>().PersistentDataPath() / "sdk",
                &c.Resolve<Platform::INativeAlerts>(), googleSignIn);
        });
    Platform::Sdk::LocalSignInOptions facebookLogin = environment.facebookLogin;
    facebookLogin.askInDialog = facebookLogin.askInDialog || withWindow;
    project.Bind<Platform::Sdk::LocalFacebookLogin>().As<Platform::Sdk::IFacebookLogin>().FromFactory(
        [facebookLogin](Platform::Container& c) {
            return std::make_unique<Platform::Sdk::LocalFacebookLogin>(
                c.Resolve<Platform::DeviceFolders>().PersistentDataPath() / "sdk",
                &c.Resolve<Platform::INativeAlerts>(), facebookLogin);
        });
    Platform::Sdk::LocalNotificationsOptions notifications = environment.notifications;
    notifications.askInDialog = notifications.askInDialog || withWindow;
    // A null clock in the environment means the system clock. Only the pointer is captured, so a
    // supplied clock has to live as long as the notifications object that reads it.
    const DeviceClock* deviceClock = environment.deviceClock ? environment.deviceClock : &DeviceClock::System();
    project.Bind<Platform::Sdk::LocalNotifications>().As<Platform::Sdk::ILocalNotifications>().FromFactory(
        [notifications, deviceClock](Platform::Container& c) {
            return std::make_unique<Platform::Sdk::LocalNotifications>(
                c.Resolve<Platform::DeviceFolders>().PersistentDataPath() / "sdk",
                &c.Resolve<Platform::INativeAlerts>(), notifications,
                [deviceClock] {
                    // The clock is read at each call, so a clock that is moved during the run is
                    // followed. The text comes from the controller's own formatter, which keeps
                    // both sides on one time format.
                    return MobileNotifications::DeviceNotificationsController::FormatLocalTime(
                        deviceClock->ToLocal(deviceClock->UtcNow()));
                },
                [] {
                    // Looked up at each call, because the event system may be missing or replaced.
                    // Without one the application counts as focused.
                    const Platform::EventSystem* events = Platform::EventSystem::Current();
                    return events == nullptr || events->HasFocus();
                });
        });
    // The Google sign-in is set up once per process, whatever the scene reloads.
    project.Bind<Login::GoogleLoginService::ProcessState>();

    // The existing instances: engine objects that live as long as the process.
    Platform::Scene& scene = *Platform::Scene::Current();
    // The component is created at once and sits on its own scene node, so the scene is needed
    // during installation and not only when the binding is first asked for.
    project.Bind<RoutineHost>().FromInstance(scene.CreateNode("RoutineHost").AddComponent<RoutineHost>());
    project.Bind<ApplicationFocusDispatcher>().FromInstance(
        scene.CreateNode("ApplicationFocusDispatcher").AddComponent<ApplicationFocusDispatcher>());

    project.Bind<AppSettings>();
    project.Bind<FacebookController>().FromFactory([](Platform::Container& c) {
        return std::make_unique<FacebookController>(c.Resolve<Platform::Sdk::IFacebookLogin>());
    });
    // The second name lets startup code reach the controller as an asynchronous initialization
    // step without knowing its class.
    project.Bind<Config::FirebaseController>().As<IAsyncInitializationService>().FromFactory(
        [](Platform::Container& c) {
            return std::make_unique<Config::FirebaseController>(c.Resolve<Platform::Sdk::IAppServices>());
        });
    project.Bind<Logging::LogsController>();
    project.Bind<UpdateGame>().FromFactory([](Platform::Container& c) {
        return std::make_unique<UpdateGame>(c.Resolve<AppSettings>(), c.Resolve<Platform::DeviceInfo>());
    });
    DataAssetInstaller::InstallBindings(project);
}

} // namespace Orvane::Startup
