/*
 * Fills the container of the early phase: the objects of the first scene go in as ready instances,
 * most services as factories that ask the container for their dependencies when they run.
 * Factories name services bound further down, so nothing may resolve them until the table is
 * filled. Where two services need each other, one of them gets a late link, or is handed the other
 * through a setter once that one is built. Resolving ManagersContainerCreator then gathers the
 * asynchronous services and the factory of the regular phase for startup.
 */
#include "app/startup/AppPhases.h"
#include "app/startup/LateLinks.h"
#include "app/startup/SceneZero.h"
#include "app/startup/StartFailurePopups.h"
#include "platform/device/DeviceFolders.h"
#include "platform/media/MpvPreviewPlayer.h"
#include "platform/media/audio/MpvAudioEngine.h"
#include "platform/device/PreferenceStore.h"
#include "platform/device/ProtectedKeyStore.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/IBillingCatalogue.h"
#include "platform/sdk/IAppServices.h"
#include "platform/sdk/IAttribution.h"
#include "src/backend/client/AppSettings.h"
#include "src/backend/client/Client.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/ClientPingSender.h"
#include "src/backend/identity/LoginServiceSelector.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/resources/TagsData.h"
#include "src/commerce/CountersLayout.h"
#include "src/core/config/FirebaseController.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/RemoteConfigController.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/media/preview/VideoPreviewController.h"
#include "src/core/startup/InitialLoadscreen.h"
#include "src/core/startup/ManagersContainerCreator.h"
#include "src/core/startup/ManagersFacade.h"
#include "src/core/startup/ProjectPhase.h"
#include "src/core/startup/TargetFramerateSetter.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/AppFilesUtility.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/storage/LocalStorage.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/core/time/TimeManager.h"
#include "src/community/profile/UserProfileDeletedController.h"
#include "platform/sdk/IAdMediation.h"
#include "platform/sdk/IAdvertisingIdSource.h"
#include "platform/sdk/IAttributionSdk.h"
#include "platform/sdk/IConsentManagement.h"
#include "src/community/UgmcAuthService.h"
#include "src/community/UgmcClient.h"
#include "src/community/login/AppleLoginService.h"
#include "src/community/login/FacebookController.h"
#include "src/community/login/GoogleLoginService.h"
#include "src/community/WebViewTemplate.h"
#include "src/discovery/OnboardingManager.h"
#include "src/engagement/AdvertisingIdController.h"
#include "src/engagement/AnalyticsController.h"
#include "src/engagement/IAdProvider.h"
#include "src/engagement/AppLovinAdProvider.h"
#include "src/engagement/AppLovinManager.h"
#include "src/engagement/AppsFlyerManager.h"
#include "src/engagement/AttController.h"
#include "src/engagement/CmpManager.h"
#include "src/engagement/GdprController.h"
#include "src/engagement/notifications/MobileNotificationsManager.h"
#include "platform/sdk/ILocalNotifications.h"
#include "src/screens/launch/DeepLinkToonLoader.h"
#include "src/screens/launch/DesktopDeepLinksSource.h"
#include "src/screens/launch/PlayerDeepLinksSource.h"
#include "src/screens/version/AppVersionManager.h"
#include "src/screens/version/UpdateGame.h"
#include "src/screens/BackButtonHandler.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/ScreenFactory.h"
#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/ScreensRegistry.h"
#include "src/screens/ScreensRegistryManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UiBlocker.h"
#include "src/ui/BlurredSpritesManager.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/RemoteLocalizationSource.h"
#include "src/ui/UnicodeEmojiToSprites.h"

#include <memory>

namespace Orvane::Startup {

using Platform::Container;

// Needs a current scene, since Scene::Current() is dereferenced at once. The instance bindings do
// their work during this call; the factory lambdas run later and may outlive environment, so
// whatever they need from it is copied into locals and captured by value.
void InstallEarlyPhase(Container& early, const AppEnvironment& environment)
{
    // The scene's instances.
    auto scene = std::make_unique<SceneZero>(*Platform::Scene::Current(), early);
    // Taken before the move below, which leaves scene empty. The object itself stays at the same
    // heap address, so the reference can serve the instance bindings that follow.
    SceneZero& zero = *scene;
    early.Bind<SceneZero>().FromInstance(std::move(scene)).WithExecutionOrder(SceneZero::ExecutionOrder);
    early.Bind<UILayers>().FromInstance(zero.Layers());
    // The layout is built and the currency settings are loaded right here, not at a first resolve,
    // so the layers of the scene have to exist by now.
    early.Bind<Commerce::CountersLayout>().FromInstance(Commerce::CountersLayout::CreateUnder(
        zero.Layers().CountersDefaultLayer(), zero.Layers(), Commerce::CurrenciesSettings::Load()));
    early.Bind<InitialLoadscreen>().As<IInitialLoadscreen>().FromInstance(zero.Loadscreen());
    // InstallRegularPhase is passed on, not called. The factory bound here goes to the startup
    // driver below, so the regular phase is not installed as part of this call.
    early.BindFactory<ManagersFacade::Factory>(InstallRegularPhase);
    early.Bind<ScreenFactoryEarlyInitialization>();
    early.Bind<UiBlocker>().FromInstance(zero.Blocker());
    early.Bind<Platform::MpvPreviewPlayerFactory>().As<Platform::IPreviewPlayerFactory>();
    early.Bind<Platform::MpvAudioEngine>().As<Platform::IAudioEngine>().FromFactory(
        [](Container& c) { return std::make_unique<Platform::MpvAudioEngine>(c.Resolve<Platform::HttpClient>()); });
    // CreateUnder runs while the table is still being filled, and the container it receives lacks
    // the bindings below. Resolving one of those services inside it, such as Network::Client,
    // would come too early.
    early.Bind<VideoPreviewController>().FromInstance(VideoPreviewController::CreateUnder(zero.Root(), early));
    early.Bind<WebViewTemplate>();

    // Cycles are cut once, here: the localization manager gets its remote texts and emoji
    // after both exist, the client reaches what needs it through late links.
    Startup::ProjectPhase::BindServiceLinks(early);
    // The cycle this cuts: the factory of Login::AuthService resolves Network::Client, and the
    // client needs a token source. The client therefore takes AuthLink; with the service itself in
    // that place, building either one would lead back to itself.
    early.Bind<AuthLink>();
    early.Bind<ProfileLink>();
    early.Bind<AnalyticsLink>();
    early.Bind<AttributionLink>();
    early.Bind<UI::ContentLoaderPool>().FromFactory([](Container& c) {
        return std::make_unique<UI::ContentLoaderPool>(&c.Resolve<Platform::HttpClient>(),
                                                       c.Resolve<Platform::DeviceFolders>().TemporaryCachePath());
    });
    // Resolving this source builds the client, which in turn resolves ILocalizationManager. The
    // factory of the localization manager must therefore not ask for this source.
    early.Bind<UI::RemoteLocalizationSource>().As<Localization::IRemoteLocalizationSource>().FromFactory(
        [](Container& c) {
            return std::make_unique<UI::RemoteLocalizationSource>(c.Resolve<Network::Client>(),
                                                                  c.Resolve<UI::ContentLoaderPool>());
        });
    early.Bind<UI::UnicodeEmojiToSprites>().As<Localization::IEmojiTransform>();
    early.Bind<StartFailurePopups>().As<IStartFailurePopups>().FromFactory(
        [](Container& c) { return std::make_unique<StartFailurePopups>(c.Resolve<EarlyScreenManager>()); });

    // The marked classes in definition order.
    early.Bind<Analytics::AdvertisingIdController>().As<Analytics::IAdvertisingIdController>().FromFactory(
        [](Container& c) {
            // Building this controller draws in AttController, then GdprController, then
            // Network::Client. That is why the client reads the advertising id through
            // AttributionLink and not from this class.
            return std::make_unique<Analytics::AdvertisingIdController>(
                c.Resolve<Analytics::AttController>(), c.Resolve<Platform::Sdk::IAdvertisingIdSource>());
        });
    early.Bind<Analytics::AttController>().As<IAsyncInitializationService>().FromFactory([](Container& c) {
        return std::make_unique<Analytics::AttController>(c.Resolve<Analytics::GdprController>());
    });
    early.Bind<Analytics::CmpManager>().As<Analytics::ICmpManager, IAsyncInitializationService>().FromFactory(
        [](Container& c) {
            // Analytics comes in as a link because the direct way is a loop: AnalyticsController
            // resolves AppsFlyerManager, and AppsFlyerManager resolves CmpManager.
            return std::make_unique<Analytics::CmpManager>(Analytics::CmpManager::Dependencies{
                c.Resolve<Analytics::AttController>(), c.Resolve<AnalyticsLink>(),
                c.Resolve<Analytics::GdprController>(), c.Resolve<Platform::Sdk::IConsentManagement>()});
        });
    early.Bind<Analytics::GdprController>().As<Analytics::IGdprController, IAsyncInitializationService>().FromFactory(
        [](Container& c) {
            // The credentials service is not among these arguments, because it needs this
            // controller for its own construction. The factory of AuthService hands itself over
            // afterwards with SetAuthService.
            return std::make_unique<Analytics::GdprController>(
                c.Resolve<EarlyScreenManager>(), c.Resolve<Network::Client>(), c.Resolve<Platform::DeviceInfo>());
        });
    early.Bind<Analytics::AppLovinAdProvider>().As<Analytics::IAdProvider, IAsyncInitializationService>().FromFactory(
        [](Container& c) {
            // One link fills the last two members, since AttributionLink implements both the
            // attribution interface and the advertising id interface.
            return std::make_unique<Analytics::AppLovinAdProvider>(Analytics::AppLovinAdProvider::Dependencies{
                c.Resolve<AppSettings>(), c.Resolve<Analytics::AppLovinManager>(), c.Resolve<AttributionLink>(),
                c.Resolve<AttributionLink>()});
        });
    early.Bind<Analytics::AppLovinManager>().As<IAsyncInitializationService>().FromFactory([](Container& c) {
        // Built without the credentials service, which lists this manager among its own
        // dependencies and is set on it later. Until AuthService has been resolved, the manager
        // has not been given one.
        return std::make_unique<Analytics::AppLovinManager>(
            c.Resolve<Analytics::CmpManager>(), c.Resolve<Analytics::GdprController>(),
            c.Resolve<Analytics::AttController>(), c.Resolve<Platform::Sdk::IAdMediation>());
    });
    // The three roots are copied so that the factory below owns its text and keeps no reference to
    // environment, which may be gone when the factory runs.
    const std::string apiRoot = environment.options.apiRoot;
    const std::string communityRoot = environment.options.communityRoot;
    const std::string pvsRoot = environment.options.pvsRoot;
    // Network::Client resolves this config, so nothing on its path may need the client. The path
    // goes from here to GameBalanceController and on to RemoteConfigController; adding the client
    // to either factory would close a loop.
    early.Bind<ServerEndpointsConfig>().FromFactory([apiRoot, communityRoot, pvsRoot](Container& c) {
        return std::make_unique<ServerEndpointsConfig>(
            c.Resolve<AppSettings>(), c.Resolve<Config::GameBalanceController>(), apiRoot, communityRoot, pvsRoot);
    });
    early.Bind<UI::BlurredSpritesManager>().FromFactory([](Container& c) {
        return std::make_unique<UI::BlurredSpritesManager>(&c.Resolve<Config::GameBalanceController>());
    });
    // The link source is requested by interface, which gives the desktop source bound below. That
    // one wraps PlayerDeepLinksSource, so both are built before the loader.
    early.Bind<DeepLinkToonLoader>().As<IAsyncInitializationService>().FromFactory([](Container& c) {
        return std::make_unique<DeepLinkToonLoader>(c.Resolve<IDeepLinksSource>(), c.Resolve<Network::Client>(),
                                                    c.Resolve<Analytics::AppsFlyerManager>());
    });
    early.Bind<PlayerDeepLinksSource>().FromFactory([](Container& c) {
        return std::make_unique<PlayerDeepLinksSource>(
            c.Resolve<Analytics::AppsFlyerManager>(), c.Resolve<Onboarding::OnboardingManager>(),
            c.Resolve<AnalyticsLink>(), c.Resolve<StorageSystem::AppPreferences>());
    });
    // On the desktop a link also comes from the command line or as an opened link of the app.
    std::optional<std::string> launchLink;
    // An empty option leaves launchLink without a value, so the source can tell a start without a
    // link from a start with one.
    if (!environment.options.deepLink.empty())
        launchLink = environment.options.deepLink;
    // Only the desktop source is bound as IDeepLinksSource; the player's source goes by its own
    // type. Binding both under the interface would make a request for a single source ambiguous.
    early.Bind<DesktopDeepLinksSource>().As<IDeepLinksSource>().FromFactory([launchLink](Container& c) {
        auto source = std::make_unique<DesktopDeepLinksSource>(c.Resolve<PlayerDeepLinksSource>(), launchLink);
        auto& device = c.Resolve<Platform::DeviceInfo>();
        // The handler keeps a raw pointer to the source. Returning the unique_ptr moves ownership
        // but not the object, so the pointer stays good for as long as the source lives.
        device.SetAppUrlHandler(std::string(DesktopDeepLinksSource::AppUrlScheme),
                                [raw = source.get()](const std::string& url) { raw->OpenAppUrl(url); });
        // Passing an empty scheme and an empty handler withdraws the registration made above. This
        // has to happen before the source is destroyed, or an opened link would call into a dead
        // object. The lambda refers to the DeviceInfo object itself, not to the local name, so it
        // can run long after this factory has returned.
        source->SetRelease([&device] { device.SetAppUrlHandler({}, {}); });
        return source;
    });
    early.Bind<Config::RemoteConfigController>().As<IAsyncInitializationService>().FromFactory([](Container& c) {
        // The app version is read once, when the controller is built, and passed in beside the
        // services.
        return std::make_unique<Config::RemoteConfigController>(
            c.Resolve<Config::FirebaseController>(), c.Resolve<Platform::Sdk::IAppServices>(),
            c.Resolve<StorageSystem::AppPreferences>(), c.Resolve<Platform::DeviceInfo>().AppVersion());
    });
    early.Bind<UserProfileDeletedController>().FromFactory([](Container& c) {
        return std::make_unique<UserProfileDeletedController>(
            c.Resolve<EarlyScreenManager>(), c.Resolve<Network::Client>(), c.Resolve<Login::AuthService>());
    });
    early.Bind<Onboarding::OnboardingManager>()
        .As<Onboarding::IOnboardingManager, IAsyncInitializationService>()
        .FromFactory([](Container& c) {
            // IStorage here is LocalStorage, the one class this table binds under that interface.
            // AccountSpecificStorage is bound under its own type only and has to be requested by
            // that name.
            return std::make_unique<Onboarding::OnboardingManager>(
                c.Resolve<Config::GameBalanceController>(), c.Resolve<Network::Client>(),
                c.Resolve<StorageSystem::IStorage>(), c.Resolve<ITimeManager>(), c.Resolve<AnalyticsLink>());
        });
    early.Bind<AppVersionManager>().FromFactory([](Container& c) {
        return std::make_unique<AppVersionManager>(c.Resolve<EarlyScreenManager>(), c.Resolve<Network::Client>(),
                                                   c.Resolve<UpdateGame>());
    });
    // The connection check asks for IPingRequestSender and gets this sender, which needs the
    // client. TimeManager needs the connection check in turn, so resolving ITimeManager builds the
    // client too, and the client must not ask for ITimeManager while it is being built.
    early.Bind<Network::ClientPingSender>().As<IPingRequestSender>().FromFactory(
        [](Container& c) { return std::make_unique<Network::ClientPingSender>(c.Resolve<Network::Client>()); });
    // The loop is looked up when the factory runs, so a current loop must exist at the first
    // resolve; it need not exist while the table is filled.
    early.Bind<InternetConnectionCheckManager>().FromFactory([](Container& c) {
        return std::make_unique<InternetConnectionCheckManager>(
            c.Resolve<IPingRequestSender>(), c.Resolve<Platform::DeviceInfo>(), *Platform::Loop::Current());
    });
    early.Bind<TargetFramerateSetter>();
    // A null clock in the environment selects the system clock. Only the pointer is captured, so a
    // clock supplied by the caller must still exist when the factory runs.
    const DeviceClock* deviceClock = environment.deviceClock ? environment.deviceClock : &DeviceClock::System();
    early.Bind<TimeManager>().As<ITimeManager, ISlowUpdate>().FromFactory([deviceClock](Container& c) {
        return std::make_unique<TimeManager>(
            c.Resolve<InternetConnectionCheckManager>(), c.Resolve<StorageSystem::AppPreferences>(),
            c.Resolve<Platform::PreferenceStore>(), *Platform::Loop::Current(), *deviceClock);
    });
    // Copied for the same reason as the roots above: the driver's factory must not depend on the
    // lifetime of environment.
    const ManagersContainerCreator::Settings driverSettings = environment.driver;
    early.Bind<ManagersContainerCreator>().FromFactory([driverSettings](Container& c) {
        auto driver = std::make_unique<ManagersContainerCreator>(driverSettings);
        // Initialize is called inside the factory, so whoever resolves the driver gets it already
        // wired. ResolveAll collects what is bound as IAsyncInitializationService: a new service
        // reaches the driver by naming that interface in its As list, and one that leaves it out
        // is not handed over.
        driver->Initialize(c.Resolve<ManagersFacade::Factory>(), c.ResolveAll<IAsyncInitializationService>(),
                           c.Resolve<IInitialLoadscreen>(), c.Resolve<IStartFailurePopups>());
        return driver;
    });
    early.Bind<Network::Client>().As<Protocol::IGameClient>().FromFactory([](Container& c) {
        // Four arguments are links because the services behind them need this client. While it is
        // being built, the client may read the device id through AuthLink, but not a token or the
        // user id: those resolve AuthService or UserProfile, whose factories ask for the client
        // again.
        return std::make_unique<Network::Client>(c.Resolve<Platform::HttpClient>(), c.Resolve<Platform::DeviceInfo>(),
                                                 c.Resolve<Localization::ILocalizationManager>(), c.Resolve<AuthLink>(),
                                                 c.Resolve<AnalyticsLink>(), c.Resolve<ProfileLink>(),
                                                 c.Resolve<ServerEndpointsConfig>(), c.Resolve<AttributionLink>(),
                                                 c.Resolve<AttributionLink>());
    });
    early.Bind<Protocol::TagsData>().As<IAsyncInitializationService>().FromFactory([](Container& c) {
        return std::make_unique<Protocol::TagsData>(c.Resolve<Network::Client>(),
                                                    c.Resolve<Localization::ILocalizationManager>());
    });
    early.Bind<Ugmc::UgmcAuthService>().FromFactory([](Container& c) {
        // The community client is built first, without credentials, because the credentials
        // service takes it as an argument.
        auto& client = c.Resolve<Ugmc::UgmcClient>();
        auto auth = std::make_unique<Ugmc::UgmcAuthService>(c.Resolve<Login::AuthService>(), client,
                                                            c.Resolve<Login::UserProfile>(),
                                                            c.Resolve<Platform::ProtectedKeyStore>());
        // Closes the pair after both exist. It runs when UgmcAuthService is resolved, so that has
        // to happen before the client needs credentials; resolving UgmcClient alone does not
        // attach the service. The setter also relies on the container returning one shared client.
        client.SetAuthService(*auth);
        return auth;
    });
    early.Bind<Ugmc::UgmcClient>().As<Ugmc::IUgmcClient>().FromFactory([](Container& c) {
        return std::make_unique<Ugmc::UgmcClient>(c.Resolve<Platform::HttpClient>(),
                                                  c.Resolve<ServerEndpointsConfig>());
    });
    early.Bind<StorageSystem::AccountSpecificStorage>().FromFactory([](Container& c) {
        // The user id comes through a link, since the direct way is a loop: UserProfile resolves
        // AuthService, and AuthService resolves this storage.
        return std::make_unique<StorageSystem::AccountSpecificStorage>(c.Resolve<ProfileLink>(),
                                                                       c.Resolve<StorageSystem::LocalStorage>());
    });
    early.Bind<StorageSystem::LocalStorage>().As<StorageSystem::IStorage>().FromFactory([](Container& c) {
        return std::make_unique<StorageSystem::LocalStorage>(c.Resolve<Platform::DeviceFolders>());
    });
    early.Bind<MobileNotifications::MobileNotificationsManager>().As<IAsyncInitializationService>().FromFactory(
        [](Container& c) {
            // The last member is the dispatcher's focus event, so resolving the notifications also
            // builds ApplicationFocusDispatcher. Analytics is given the event from the same
            // dispatcher type.
            return std::make_unique<MobileNotifications::MobileNotificationsManager>(
                MobileNotifications::MobileNotificationsManager::Dependencies{
                    c.Resolve<Analytics::CmpManager>(), c.Resolve<Analytics::AppLovinManager>(),
                    c.Resolve<Platform::Sdk::ILocalNotifications>(),
                    c.Resolve<ApplicationFocusDispatcher>().OnAppFocusChanged()});
        });
    early.Bind<Localization::LocalizationManager>().As<Localization::ILocalizationManager>().FromFactory(
        [](Container& c) {
            // The system language is read once at construction. Network::Client resolves this
            // manager, so its arguments are limited to preferences, files and device data, none of
            // which is the client.
            return std::make_unique<Localization::LocalizationManager>(
                c.Resolve<StorageSystem::AppPreferences>(), c.Resolve<StorageSystem::AppFilesUtility>(),
                c.Resolve<Platform::DeviceInfo>().GetSystemLanguage());
        });
    early.Bind<EarlyScreensRegistry>();
    early.Bind<EarlyScreenManager>().As<IScreenManager>();
    early.BindInterfaces<EarlyScreensBackButtonHandler>().As<Platform::ITickable>().FromFactory(
        [](Container& c) { return std::make_unique<EarlyScreensBackButtonHandler>(c.Resolve<EarlyScreenManager>()); });
    early.Bind<EarlyScreensRegistryManager>();
    early.Bind<ScreenShowRulesRegistry>();
    // One controller stands behind all of these interfaces, so default values and server address
    // settings are requested from the same object that takes part in the asynchronous startup.
    early.Bind<Config::GameBalanceController>()
        .As<IAsyncInitializationService, Config::IDefaultValuesProvider, IServerUrlConfigProvider>()
        .FromFactory([](Container& c) {
            return std::make_unique<Config::GameBalanceController>(c.Resolve<Config::RemoteConfigController>());
        });
    early.Bind<Login::AuthService>().As<Login::IAuthService, IAsyncInitializationService>().FromFactory(
        [](Container& c) {
            // AppsFlyerManager and AppLovinManager are passed as a list of pointers, so both are
            // built before the service. The privacy controller is requested by interface here and
            // by class below; both names belong to one binding.
            auto auth = std::make_unique<Login::AuthService>(Login::AuthService::Dependencies{
                c.Resolve<Network::Client>(),
                {&c.Resolve<Analytics::AppsFlyerManager>(), &c.Resolve<Analytics::AppLovinManager>()},
                c.Resolve<AnalyticsLink>(),
                c.Resolve<StorageSystem::AccountSpecificStorage>(),
                c.Resolve<Login::LoginServiceSelector>(),
                c.Resolve<Analytics::IGdprController>(),
                c.Resolve<Platform::ProtectedKeyStore>(),
                c.Resolve<StorageSystem::AppPreferences>(),
                c.Resolve<Platform::DeviceInfo>()});
            // GdprController and AppLovinManager were needed to build the service, so they could
            // not receive it in their constructors. These calls must stay after make_unique and
            // before the return, so that whoever resolves AuthService finds both already
            // connected.
            c.Resolve<Analytics::GdprController>().SetAuthService(*auth);
            c.Resolve<Analytics::AppLovinManager>().SetAuthService(*auth);
            return auth;
        });
    early.Bind<Login::AppleLoginService>();
    early.Bind<Login::GoogleLoginService>().FromFactory([](Container& c) {
        // Settings of the build: the OAuth web client of the desktop app and its loop-back redirect.
        Platform::Sdk::GoogleSignInSettings settings{
            "quillora-desktop.apps.googleusercontent.com", "quillora", "http://127.0.0.1/oauth2redirect", {}};
        // The settings are a local made anew for this call, so they can be moved into the service
        // without affecting anything else.
        return std::make_unique<Login::GoogleLoginService>(c.Resolve<Platform::Sdk::IGoogleSignIn>(),
                                                           c.Resolve<Login::GoogleLoginService::ProcessState>(),
                                                           std::move(settings));
    });
    early.Bind<Login::LoginServiceSelector>().FromFactory([](Container& c) {
        // Takes the address of all three login services, so each is built together with the
        // selector, whichever one the user later signs in with.
        return std::make_unique<Login::LoginServiceSelector>(&c.Resolve<Login::GoogleLoginService>(),
                                                             &c.Resolve<Login::AppleLoginService>(),
                                                             &c.Resolve<FacebookController>());
    });
    early.Bind<Login::UserProfile>()
        .As<Login::IUserProfile, StorageSystem::ICurrentUserIdProvider, IAsyncInitializationService>()
        .FromFactory([](Container& c) {
            // AuthService is resolved first and does not ask for the profile in its own factory,
            // which keeps the order one way: credentials, then profile.
            auto& auth = c.Resolve<Login::AuthService>();
            auto profile = std::make_unique<Login::UserProfile>(
                auth, c.Resolve<Network::Client>(), &c.Resolve<Platform::Sdk::IAppServices>().Crashlytics());
            // Gives the service a raw pointer to the profile while the container becomes the
            // owner. Before UserProfile is first resolved, this call has not been made and
            // AuthService has no profile from here.
            auth.SetUserProfile(profile.get());
            return profile;
        });
    early.Bind<Analytics::AppsFlyerManager>()
        .As<Analytics::IAppsFlyerManager, Analytics::IAppsFlyerData, IAsyncInitializationService>()
        .FromFactory([](Container& c) {
            // CmpManager is needed directly, which is the reason it reaches analytics only through
            // a link.
            return std::make_unique<Analytics::AppsFlyerManager>(Analytics::AppsFlyerManager::Dependencies{
                c.Resolve<AppSettings>(), c.Resolve<Analytics::CmpManager>(), c.Resolve<Analytics::GdprController>(),
                c.Resolve<Platform::Sdk::IAttributionSdk>()});
        });
    // AnalyticsLink forwards to IAnalyticsController, so that interface has to stay in the As list
    // or the links would find no target.
    early.BindInterfaces<Analytics::AnalyticsController>()
        .As<Analytics::IAnalyticsController, IAsyncInitializationService>()
        .FromFactory([](Container& c) {
            // Resolved once and passed twice below, because the class implements both
            // IAppsFlyerManager and IAppsFlyerData.
            auto& attribution = c.Resolve<Analytics::AppsFlyerManager>();
            // The profile and the client can be passed directly here: what they need of analytics
            // goes through AnalyticsLink, so neither asks for this controller while being built.
            return std::make_unique<Analytics::AnalyticsController>(
                Analytics::AnalyticsController::Dependencies{
                    c.Resolve<Config::FirebaseController>(), c.Resolve<Platform::Sdk::IAttribution>(),
                    &c.Resolve<Login::UserProfile>(), c.Resolve<Network::Client>(),
                    c.Resolve<Config::GameBalanceController>(), attribution, attribution, c.Resolve<ITimeManager>(),
                    c.Resolve<Platform::DeviceInfo>(), c.Resolve<Platform::DeviceFolders>(),
                    c.Resolve<StorageSystem::AppPreferences>(),
                    c.Resolve<ApplicationFocusDispatcher>().OnAppFocusChanged()},
                Analytics::AnalyticsController::RevenueDependencies{
                    c.TryResolve<Analytics::IAdProvider>(), &c.Resolve<StorageSystem::AccountSpecificStorage>(),
                    &c.Resolve<Platform::Sdk::IAttributionSdk>(), c.TryResolve<Platform::Sdk::IBillingCatalogue>()});
        });
}

} // namespace Orvane::Startup
