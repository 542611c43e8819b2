#include "app/startup/AppPhases.h"
#include "platform/device/DeviceInfo.h"
#include "platform/net/HttpResponseCache.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/IAttributionSdk.h"
#include "platform/sdk/INativeAlerts.h"
#include "platform/sdk/IShareSheet.h"
#include "src/backend/client/Client.h"
#include "src/backend/client/ServerEndpointsConfig.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/identity/LoginServiceSelector.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/backend/identity/UserProfile.h"
#include "src/commerce/CountersManager.h"
#include "src/commerce/AutoUnlockService.h"
#include "src/commerce/PassManager.h"
#include "src/commerce/CurrenciesManager.h"
#include "src/commerce/ToonsAccessManager.h"
#include "src/commerce/bank/BankController.h"
#include "src/commerce/cashier/CashierService.h"
#include "src/commerce/subscriptions/AccountRestoreFromSubscriptionManager.h"
#include "src/commerce/subscriptions/SubscriptionManager.h"
#include "src/commerce/premium/FakeUsersManager.h"
#include "src/commerce/premium/PremiumSubscriptionActivatedAnimation.h"
#include "src/commerce/premium/PremiumSubscriptionManager.h"
#include "src/commerce/store/StoreBadgesManager.h"
#include "src/commerce/store/StoreBank.h"
#include "src/core/config/records/PremiumSubscriptionConfig.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/backend/client/AppSettings.h"
#include "src/commerce/notifier/BankNotifier.h"
#include "src/commerce/validation/PaymentValidationService.h"
#include "src/core/config/records/CashierServiceConfig.h"
#include "src/core/config/records/ProductsConfig.h"
#include "src/core/localization/LocalizationNames.h"
#include "src/core/storage/AppPreferences.h"
#include "platform/net/HttpClient.h"
#include "src/commerce/bank/BankEmergencyUnblocker.h"
#include "src/commerce/bank/BankUiManager.h"
#include "src/commerce/bank/ProductAvailabilityChecker.h"
#include "src/commerce/bank/ProductLoader.h"
#include "platform/sdk/IStoreBilling.h"
#include "src/core/startup/ApplicationFocusDispatcher.h"
#include "src/community/UgmcFacade.h"
#include "src/community/UgmcProfileService.h"
#include "src/community/WebViewService.h"
#include "src/community/WebViewTemplate.h"
#include "src/community/UgmcAuthService.h"
#include "src/community/UgmcSharingConfig.h"
#include "src/community/intents/ChatHistoryDownloader.h"
#include "src/community/intents/WebViewIntentProcessor.h"
#include "src/community/login/LoginController.h"
#include "src/community/login/LoginFlow.h"
#include "src/core/config/CacheCleanupManager.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/localization/LanguageNameService.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/time/SleepTimeoutManager.h"
#include "src/core/time/SlowUpdateDispatcher.h"
#include "src/engagement/IAdProvider.h"
#include "src/engagement/ads/AdManager.h"
#include "src/engagement/notifications/DaysSinceLaunchNotificationsManager.h"
#include "src/engagement/notifications/MobileNotificationsManager.h"
#include "src/engagement/AnalyticsController.h"
#include "src/media/audio/AudioClipLoader.h"
#include "src/media/audio/AudioPlayer.h"
#include "platform/media/audio/IAudioEngine.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/engagement/AppsFlyerAnalytics.h"
#include "src/engagement/AppsFlyerManager.h"
#include "src/engagement/ContentParametersCollector.h"
#include "src/engagement/ContentScreenOpenAnalytics.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/ReadPageTheme.h"
#include "src/engagement/ProgressUpdateAnalytics.h"
#include "src/engagement/SharingManager.h"
#include "src/engagement/newsletter/NewsletterController.h"
#include "src/engagement/rateus/RateUsManager.h"
#include "src/engagement/support/SupportEmailSender.h"
#include "src/core/config/records/RateUsConfig.h"
#include "src/core/storage/LocalStorage.h"
#include "platform/device/DeviceFolders.h"
#include "platform/net/HttpClient.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/TextHeightCalculator.h"
#include "src/reader/autounlock/ReadPageAutoUnlockControllerFactory.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/screen/VideoPlayerFactory.h"
#include "platform/media/DeviceMuteState.h"
#include "src/screens/BackButtonHandler.h"
#include "src/core/startup/ManagersContainerCreator.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/NativeUiHelper.h"
#include "src/screens/ScreenFactory.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/ScreenManagerHelper.h"
#include "src/screens/ScreensRegistry.h"
#include "src/screens/ScreensRegistryManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/screens/hints/HintService.h"
#include "src/screens/launch/DeepLinkToonLoader.h"
#include "src/screens/launch/IDeepLinksSource.h"
#include "src/screens/launch/LaunchManager.h"
#include "src/screens/launch/RuntimeDeepLinksManager.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/screens/network/NetworkErrorsScreenManager.h"
#include "src/series/likes/FavoritesManager.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/series/likes/LikesFavoritesCountManager.h"
#include "src/series/likes/LikesManager.h"
#include "src/ui/keyboard/KeyboardVisibilityService.h"

#include <memory>

namespace Orvane::Startup {

using Platform::Container;

namespace {

// The regular screens are objects of the scene, which outlives the managers container. They go
// as soon as the container starts going, while the services and scopes they reach from their
// disable and destroy steps still exist (quitting or reloading with the novel reader open once
// reached its deleted settings controller).
class RegularScreensTeardown {
public:
    // The layers are resolved here, while the container is whole, so the callback needs no lookup
    // once the container is going. The callback captures this object, which must therefore stay at
    // its address for as long as the registration is held.
    explicit RegularScreensTeardown(Container& managers)
        : _layers(managers.Resolve<UILayers>()),
          _registration(managers.Lifetime().Register([this] { DestroyScreens(); }))
    {
    }

private:
    // Runs in three steps: the layer is switched off so that the screens take their disable step,
    // the children are marked for destruction, and the scene's destroy pass is run at once.
    // Leaving out the last step would let the screens' destroy steps come after their services are
    // gone.
    void DestroyScreens()
    {
        Platform::Node& layer = _layers.Screens();
        layer.SetActive(false);
        // Goes from the last child to the first, so a child that leaves the layer does not shift
        // those still to be visited. With three children i runs 3, 2, 1 and the indices are 2, 1,
        // 0. Testing i > 0 before subtracting keeps the unsigned counter from wrapping, and an
        // empty layer skips the loop.
        for (std::size_t i = layer.ChildCount(); i > 0; --i)
            layer.GetChild(i - 1)->Destroy();
        // Carries out the destruction inside this callback and not at some later pass, which could
        // fall after the container has gone.
        layer.GetScene().RunDestroy();
        // The layer belongs to the scene and stays behind when this container goes, so it is made
        // active again for the screens of the next one.
        layer.SetActive(true);
    }

    // A reference only; the layers must still exist when the lifetime callback runs.
    UILayers& _layers;
    // Declared after the layers, so it is set up last and given up first: the callback is
    // registered only once the reference it uses is in place.
    Platform::CancellationRegistration _registration;
};

// Adapts the validation service's token fetch to the result type the restore manager expects. The
// transaction and the cancellation token are taken by value so that they live in the coroutine's
// frame across the wait. The service comes as a plain pointer and must outlive the task.
Platform::Task<std::pair<Commerce::AccountRestoreFromSubscriptionManager::TokenResult, std::optional<std::string>>>
FetchRestoreToken(Commerce::PaymentValidationService* validation, Commerce::TransactionData transaction,
                  Platform::CancellationToken token)
{
    using Result = Commerce::AccountRestoreFromSubscriptionManager::TokenResult;
    auto fetching = validation->TryFetchJwtTokenForTransaction(std::move(transaction), std::move(token));
    auto fetched = co_await fetching;
    // The two result enumerations are converted by number, with no mapping by name. A value
    // numbered 1 in the service arrives as number 1 in the restore manager, so a reordering or
    // insertion in one of them has to be repeated in the other. The optional token is moved along
    // unchanged.
    co_return std::pair<Result, std::optional<std::string>>{static_cast<Result>(fetched.first),
                                                            std::move(fetched.second)};
}

// Gathers the validation service's dependencies. Those used later, such as the connection check,
// the AppsFlyer manager, the preferences and the HTTP client, are captured by reference in
// callbacks, so they must outlive the service.
std::unique_ptr<Commerce::PaymentValidationService> MakePaymentValidationService(Container& c)
{
    auto& connection = c.Resolve<InternetConnectionCheckManager>();
    auto& profile = c.Resolve<Login::UserProfile>();
    auto& appsFlyer = c.Resolve<Analytics::AppsFlyerManager>();
    auto& analytics = c.Resolve<Analytics::IAnalyticsController>();
    auto& preferences = c.Resolve<StorageSystem::AppPreferences>();
    const auto& device = c.Resolve<Platform::DeviceInfo>();
    auto& endpoints = c.Resolve<ServerEndpointsConfig>();
    auto& http = c.Resolve<Platform::HttpClient>();
    // The dependencies are filled by position, so this order must follow the struct's declaration.
    // The profile appears twice because it serves two neighbouring members. The products config
    // and the endpoint values are read once, here, whereas the connection state and the AppsFlyer
    // id are asked for at each call.
    return std::make_unique<Commerce::PaymentValidationService>(Commerce::PaymentValidationService::Dependencies{
        c.Resolve<StorageSystem::AccountSpecificStorage>(), profile, profile, c.Resolve<Commerce::ICashierService>(),
        c.Resolve<ITimeManager>(), c.Resolve<UiBlocker>(), [&connection] { return connection.HasAnyConnection(); },
        connection.OnInternetConnectionStatusChanged(), c.Resolve<Commerce::IBankNotifier>(), analytics,
        [&analytics](const Commerce::TransactionData& transaction) {
            // The purchase event is sent only if the bound controller is the concrete analytics
            // class and its AppsFlyer part exists. In the other cases the purchase goes on and the
            // event is quietly left out.
            if (auto* controller = dynamic_cast<Analytics::AnalyticsController*>(&analytics))
                if (auto* appsFlyerAnalytics = controller->GetAppsFlyerAnalytics())
                    appsFlyerAnalytics->SendAfPurchaseEvent(transaction);
        },
        c.Resolve<Config::GameBalanceController>().GetConfig<Bank::ProductsConfig>(FirebaseNames::ProductsConfig),
        endpoints.PvsUrl(), endpoints.PvsProjectId(),
        Commerce::PaymentValidationService::ClientInfo{
            [&appsFlyer] { return appsFlyer.AppsflyerId(); }, c.Resolve<Analytics::IAdvertisingIdController>(),
            Platform::SystemLanguageName(device.GetSystemLanguage()),
            [&preferences]() -> std::optional<std::string> {
                const std::string key(Localization::LocalizationNames::SavedLanguageCode);
                // The key is checked first so that a player who never saved a language yields no
                // value, not whatever default text the preferences would give for a missing key.
                if (!preferences.HasKey(key))
                    return std::nullopt;
                return preferences.GetString(key);
            },
            device.AppVersion()},
        [&http](Platform::HttpRequest request, Platform::CancellationToken token) {
            return http.Send(std::move(request), std::move(token));
        }});
}

// The store's web address is the origin of the app's own store link.
std::string StoreWebAddress(const std::string& storeLink)
{
    const std::size_t scheme = storeLink.find("://");
    // The search starts after the three characters of the separator, or its own slashes would be
    // taken for the path. In the example it starts at 9 and finds the slash at 13.
    const std::size_t path = scheme == std::string::npos ? std::string::npos : storeLink.find('/', scheme + 3);
    return path == std::string::npos ? storeLink : storeLink.substr(0, path);
}

// Wires the subscriptions to the user, the game client, the time and the store. The bank side is
// passed as callbacks, and the device and the container are held by reference in them, so both
// must outlive the manager.
std::unique_ptr<Commerce::SubscriptionManager> MakeSubscriptionManager(Container& c)
{
    // The bank reaches the subscriptions through the cashier: it is looked up when used.
    Commerce::StoreBank bank = Commerce::StoreBank::Deferred(c);
    auto& device = c.Resolve<Platform::DeviceInfo>();
    auto& client = c.Resolve<Network::Client>();
    return std::make_unique<Commerce::SubscriptionManager>(Commerce::SubscriptionManager::Dependencies{
        c.Resolve<Login::UserProfile>().OnUserChanged(), c.Resolve<Protocol::IGameClient>(),
        client.OnSubscriptionRequired(), c.Resolve<ITimeManager>(),
        Commerce::SubscriptionManager::Bank{bank.isReady,
                                            [&c](const std::string& sku, const std::string& offer) {
                                                // Resolving the bank controller while this manager
                                                // is being built would run in a circle: the
                                                // controller needs the payment validation, that
                                                // needs the cashier, and the cashier needs the
                                                // subscriptions receiver, which is this manager. By
                                                // the time of a purchase the chain is complete.
                                                c.Resolve<Commerce::BankController>().PurchaseProduct(sku, offer);
                                            },
                                            bank.getBillingProduct},
        [&device](const std::string& url) { device.OpenUrl(url); },
        StoreWebAddress(c.Resolve<AppSettings>().Data().externalsSettings.AppStoreLink()), device.BundleId()});
}

// Builds a new restore manager at each call and gives it to the caller; it is not bound in the
// container. BankController receives this function as a callback and so decides when one is made.
// The services captured by reference belong to the container and must outlive the result.
std::unique_ptr<Commerce::IAccountRestoreFromSubscriptionManager>
MakeAccountRestoreFromSubscriptionManager(Container& c)
{
    using Restore = Commerce::AccountRestoreFromSubscriptionManager;
    // The concrete service is resolved, since the token fetch is called on that class and not
    // through the interface the bank uses.
    auto& validation = c.Resolve<Commerce::PaymentValidationService>();
    auto& client = c.Resolve<Protocol::IGameClient>();
    auto& auth = c.Resolve<Login::AuthService>();
    auto& connection = c.Resolve<InternetConnectionCheckManager>();
    // The restore flow is supplied in pieces: fetch a token for the transaction, send it as a
    // restore request, and pass the login response on to the authentication service. The rest
    // answers whether the account is linked and how the connection stands. The current loop is
    // dereferenced, so one must be running when the bank asks for this object.
    return std::make_unique<Restore>(Restore::Dependencies{
        [&validation](Commerce::TransactionData transaction, Platform::CancellationToken token) {
            return FetchRestoreToken(&validation, std::move(transaction), std::move(token));
        },
        [&client](std::string token, Platform::CancellationToken cancellation) {
            return Restore::SendRestoreRequest(&client, std::move(token), std::move(cancellation));
        },
        [&auth](const Protocol::LoginResponse& response) { auth.RecoverUser(response); },
        [&auth] { return auth.IsAccountLinked(); }, c.Resolve<StorageSystem::AccountSpecificStorage>(),
        [&connection](Platform::CancellationToken token) { return connection.WaitForAnyConnection(std::move(token)); },
        [&connection] { return connection.CheckInternetConnection(false); },
        [&connection] { return connection.HasAnyConnection(); }, *Platform::Loop::Current()});
}

// Joins the subscription state to the account storage, the config and the bank. The config is
// asked for through a callback each time it is wanted, and the bank is the deferred kind, so
// neither has to be ready when the manager is created.
std::unique_ptr<Commerce::PremiumSubscriptionManager> MakePremiumSubscriptionManager(Container& c)
{
    auto& balance = c.Resolve<Config::GameBalanceController>();
    auto& layers = c.Resolve<UILayers>();
    return std::make_unique<Commerce::PremiumSubscriptionManager>(Commerce::PremiumSubscriptionManager::Dependencies{
        c.Resolve<Commerce::ISubscriptionManager>(), c.Resolve<StorageSystem::AccountSpecificStorage>(),
        [&balance] { return balance.GetConfig<PremiumSubscriptionConfig>(FirebaseNames::PremiumSubscriptionConfig); },
        Commerce::StoreBank::Deferred(c),
        [&layers, &c](bool isWeekly) {
            // The animation is created under the animation layer only when a subscription is
            // activated, and it gets the container for its own lookups. Both are captured by
            // reference and must still exist at that moment.
            auto* animation =
                Platform::TemplateRegistry::Shared().Instantiate<Commerce::PremiumSubscriptionActivatedAnimation>(
                    Commerce::PremiumSubscriptionActivatedAnimation::TemplatePath, &layers.AnimationLayer(), true, &c);
            // Without an instance there is nothing to start, so only the animation is dropped and
            // the caller continues.
            if (animation != nullptr)
                animation->Init(isWeekly);
        }});
}

// A test may hand its own validation queue to the bank.
Commerce::IPaymentValidationService& PaymentValidationFor(Container& c)
{
    // The replacements were bound in the project phase, so the managers container must be able to
    // reach that binding. The pointer is not owned here: a replacement has to live as long as the
    // bank that receives it.
    Commerce::IPaymentValidationService* replacement = c.Resolve<StandInReplacements>().paymentValidation;
    // Null is the ordinary case and leads to the bound service. With a replacement, this call does
    // not resolve the bound one at all.
    return replacement != nullptr ? *replacement : c.Resolve<Commerce::IPaymentValidationService>();
}

} // namespace

// The factories capture nothing and take all they need from the container argument, so they can be
// stored safely past this call. Several name types that are bound further down, as AdManager does
// with ProductLoader, which works only because factories run after the table has been filled. A
// new dependency should be checked for a path back to the class that asks for it.
void InstallRegularPhase(Container& managers)
{
    // Useful merely by existing: its constructor registers the screen teardown with the
    // container's lifetime. No factory is given, so the container calls the constructor that takes
    // a container.
    managers.Bind<RegularScreensTeardown>();
    managers.Bind<ScreenFactoryRegularInitialization>();
    managers.Bind<Analytics::AppsFlyerAnalyticsLink>()
        .As<Analytics::IAppsFlyerAnalytics, Analytics::IEpisodeCompletedAttribution>()
        .FromFactory([](Container& c) {
            // A cast to a reference throws std::bad_cast if the bound controller is not the
            // concrete class. The payment validation's callback uses the pointer form instead and
            // carries on without the event.
            return std::make_unique<Analytics::AppsFlyerAnalyticsLink>(
                dynamic_cast<Analytics::AnalyticsController&>(c.Resolve<Analytics::IAnalyticsController>()));
        });
    // The marked classes in definition order.
    managers.Bind<Engagement::AdManager>().As<Engagement::IAdManager, ISlowUpdate>().FromFactory([](Container& c) {
        auto& auth = c.Resolve<Login::AuthService>();
        // The product list is loaded through a callback, but the loader itself is resolved here
        // and kept by reference. A missing user id is turned into an empty string, so the receiver
        // gets plain text in each case. The slow update name puts the manager on the dispatcher's
        // list.
        return std::make_unique<Engagement::AdManager>(Engagement::AdManager::Dependencies{
            c.Resolve<Analytics::IAdProvider>(), c.Resolve<Analytics::IAnalyticsController>(),
            [&products = c.Resolve<Commerce::ProductLoader>()] { return products.LoadProductsAsync(); },
            c.Resolve<Config::GameBalanceController>(), c.Resolve<ITimeManager>(), c.Resolve<UiBlocker>(),
            c.Resolve<InternetConnectionCheckManager>().OnInternetConnectionStatusChanged(),
            c.Resolve<Commerce::ICashierService>(), c.Resolve<StorageSystem::AccountSpecificStorage>(),
            c.Resolve<Login::ILoginController>(), [&auth] { return auth.Id().value_or(""); }});
    });
    managers.Bind<Analytics::ContentParametersCollector>().As<Analytics::IContentParametersCollector>();
    managers.Bind<Media::AudioClipLoader>().FromFactory([](Container& c) {
        // The referer value is read from the content loader pool once, at creation, so sound
        // requests carry the same value as the pool's own without a dependency on the pool.
        return std::make_unique<Media::AudioClipLoader>(
            c.Resolve<ScreenManager>(), c.Resolve<Network::NetworkErrorsScreenManager>(),
            c.Resolve<Platform::IAudioEngine>(), c.Resolve<UI::ContentLoaderPool>().RefererHeaderValue());
    });
    managers.Bind<Media::AudioPlayer>().FromFactory([](Container& c) {
        return std::make_unique<Media::AudioPlayer>(c.Resolve<SleepTimeoutManager>(),
                                                    c.Resolve<Platform::IAudioEngine>(), *Platform::Scene::Current());
    });
    managers.Bind<Commerce::AutoUnlockService>().As<Commerce::IAutoUnlockService>().FromFactory([](Container& c) {
        return std::make_unique<Commerce::AutoUnlockService>(c.Resolve<Analytics::IAnalyticsController>(),
                                                             c.Resolve<Analytics::IContentParametersCollector>(),
                                                             c.Resolve<StorageSystem::AccountSpecificStorage>());
    });
    managers.Bind<Config::CacheCleanupManager>().FromFactory([](Container& c) {
        // The response cache is optional: TryResolve gives a null pointer when none is bound, and
        // the cleanup is then built without one.
        return std::make_unique<Config::CacheCleanupManager>(c.Resolve<Config::GameBalanceController>(),
                                                             c.TryResolve<Platform::HttpResponseCache>());
    });
    managers.Bind<Series::ComicPageScreensManager>().FromFactory([](Container& c) {
        return std::make_unique<Series::ComicPageScreensManager>(
            c.Resolve<ScreenManager>(), c.Resolve<ScreenManagerHelper>(), c.Resolve<Protocol::IGameClient>(),
            c.Resolve<Localization::ILocalizationManager>());
    });
    managers.Bind<Commerce::CountersManager>().As<Commerce::ICountersManager>();
    managers.Bind<Commerce::CurrenciesManager>().As<Commerce::ICurrenciesManager>().FromFactory([](Container& c) {
        return std::make_unique<Commerce::CurrenciesManager>(
            c.Resolve<Login::UserProfile>(), c.Resolve<Commerce::ICountersManager>(), c.Resolve<ScreenManager>(),
            c.Resolve<Login::ILoginController>());
    });
    managers.Bind<RuntimeDeepLinksManager>().FromFactory([](Container& c) {
        // The deep link source is optional here, while LaunchManager below resolves it as a
        // requirement. The community address is read once, when the object is built.
        return std::make_unique<RuntimeDeepLinksManager>(
            c.Resolve<DeepLinkToonLoader>(), c.TryResolve<IDeepLinksSource>(), c.Resolve<ScreenManager>(),
            c.Resolve<Reader::IReadPageScreenManager>(), &c.Resolve<Ugmc::UgmcFacade>(),
            c.Resolve<ServerEndpointsConfig>().UgmcUrl());
    });
    managers.Bind<Commerce::FakeUsersManager>();
    managers.Bind<HintService>();
    managers.Bind<Series::FavoritesManager>().FromFactory([](Container& c) {
        return std::make_unique<Series::FavoritesManager>(c.Resolve<Network::Client>(),
                                                          c.Resolve<Login::UserProfile>());
    });
    managers.Bind<Series::LikesFavoritesCountManager>().FromFactory([](Container& c) {
        return std::make_unique<Series::LikesFavoritesCountManager>(c.Resolve<Network::Client>());
    });
    managers.Bind<Series::LikesManager>().FromFactory([](Container& c) {
        return std::make_unique<Series::LikesManager>(c.Resolve<Network::Client>(), c.Resolve<Login::UserProfile>());
    });
    managers.Bind<LaunchManager>().FromFactory([](Container& c) {
        return std::make_unique<LaunchManager>(
            c.Resolve<ScreenManager>(), c.Resolve<Onboarding::IOnboardingManager>(), c.Resolve<DeepLinkToonLoader>(),
            c.Resolve<IDeepLinksSource>(), c.Resolve<Reader::IReadPageScreenManager>(), &c.Resolve<Ugmc::UgmcFacade>(),
            c.Resolve<ServerEndpointsConfig>().UgmcUrl());
    });
    managers.Bind<Analytics::ProgressUpdateAnalytics>().As<Analytics::IProgressUpdateAnalytics>().FromFactory(
        [](Container& c) {
            return std::make_unique<Analytics::ProgressUpdateAnalytics>(c.Resolve<Analytics::IAnalyticsController>());
        });
    managers.Bind<NativeUiHelper>().FromFactory([](Container& c) {
        return std::make_unique<NativeUiHelper>(c.Resolve<Localization::ILocalizationManager>(),
                                                c.Resolve<Analytics::IAnalyticsController>(),
                                                c.Resolve<Platform::INativeAlerts>());
    });
    managers.Bind<Reader::ReadPageScreenManager>().As<Reader::IReadPageScreenManager>();
    managers.Bind<Analytics::ContentScreenOpenAnalytics>().As<Analytics::IContentScreenOpenAnalytics>().FromFactory(
        [](Container& c) {
            return std::make_unique<Analytics::ContentScreenOpenAnalytics>(
                c.Resolve<Analytics::IAnalyticsController>());
        });
    managers.Bind<Engagement::RateUsManager>().FromFactory([](Container& c) {
        auto& balance = c.Resolve<Config::GameBalanceController>();
        // The config is asked for through a callback, so each use goes back to the balance
        // controller. The reading and login events are taken from their owners here, which means
        // that both owners are created before this manager.
        return std::make_unique<Engagement::RateUsManager>(Engagement::RateUsManager::Dependencies{
            c.Resolve<StorageSystem::LocalStorage>(),
            [&balance] { return balance.GetConfig<RateUsConfig>(FirebaseNames::RateUsConfig); },
            c.Resolve<Reader::ReadingProgressEventDispatcher>().OnReadingProgressChanged(),
            c.Resolve<Login::ILoginController>().OnLoginStatusChanged(), c.Resolve<ITimeManager>(),
            c.Resolve<Analytics::IAnalyticsController>(), c.Resolve<ScreenManager>()});
    });
    managers.Bind<Reader::ReadingProgressEventDispatcher>().FromFactory([](Container& c) {
        return std::make_unique<Reader::ReadingProgressEventDispatcher>(c.Resolve<Login::UserProfile>());
    });
    managers.Bind<Reader::ReadPageNovelSettingsController>().As<ISlowUpdate>().FromFactory([](Container& c) {
        // Also bound as a slow update, so it is driven by the dispatcher as well as by the reader.
        // Screens reach it from their closing steps, which is why RegularScreensTeardown must run
        // before it is destroyed.
        return std::make_unique<Reader::ReadPageNovelSettingsController>(
            c.Resolve<StorageSystem::AccountSpecificStorage>(), c.Resolve<ITimeManager>(),
            c.Resolve<Reader::ReadPageThemeRepository>(), c.Resolve<Login::UserProfile>());
    });
    managers.Bind<Reader::TextHeightCalculator>();
    managers.Bind<Analytics::SupportEmailSender>().As<Analytics::ISupportEmailSender>().FromFactory([](Container& c) {
        return std::make_unique<Analytics::SupportEmailSender>(Analytics::SupportEmailSender::Dependencies{
            c.Resolve<Config::GameBalanceController>(), c.Resolve<Platform::DeviceInfo>(),
            c.Resolve<Login::UserProfile>(), c.Resolve<Localization::ILocalizationManager>(),
            c.Resolve<Network::Client>()});
    });
    managers.Bind<Commerce::PremiumSubscriptionManager>().As<Discovery::ICarouselBannersVisibilitySetter>().FromFactory(
        [](Container& c) { return MakePremiumSubscriptionManager(c); });
    // The names serve different users of one state: the access, premium and video managers read it
    // as ISubscriptionManager, the cashier delivers to it as ISubscriptionsReceiver, and the
    // dispatcher drives it as ISlowUpdate. They must lead to the same object, or what the cashier
    // delivers would not reach the readers.
    managers.Bind<Commerce::SubscriptionManager>()
        .As<Commerce::ISubscriptionManager, Commerce::ISubscriptionsReceiver, ISlowUpdate>()
        .FromFactory([](Container& c) { return MakeSubscriptionManager(c); });
    managers.Bind<Commerce::ToonsAccessManager>().As<Commerce::IToonsAccessManager>().FromFactory([](Container& c) {
        // Filled by position, like the other dependency structs here. The reader's screen manager
        // is taken through its interface.
        return std::make_unique<Commerce::ToonsAccessManager>(Commerce::ToonsAccessManager::Dependencies{
            c.Resolve<Commerce::ICountersManager>(), c.Resolve<Network::Client>(), c.Resolve<Login::UserProfile>(),
            c.Resolve<Login::ILoginController>(), c.Resolve<UiBlocker>(), c.Resolve<ITimeManager>(),
            c.Resolve<Reader::IReadPageScreenManager>(), c.Resolve<Commerce::ICurrenciesManager>(),
            c.Resolve<ScreenManager>(), c.Resolve<Commerce::ISubscriptionManager>()});
    });
    // The reader's own appender of the next episodes, which asks the access manager.
    managers.Bind<Reader::ReadPageAutoUnlockControllerFactory>().FromFactory([](Container&) {
        // The maker returns the factory by value, and the heap object built from it is what the
        // container can own. The container argument stays unnamed because nothing is resolved.
        return std::make_unique<Reader::ReadPageAutoUnlockControllerFactory>(
            Reader::MakeReadPageAutoUnlockControllerFactory());
    });
    managers.Bind<Reader::ToonReadingProgressService>().FromFactory([](Container& c) {
        return std::make_unique<Reader::ToonReadingProgressService>(c.Resolve<Network::Client>(),
                                                                    c.Resolve<Login::UserProfile>());
    });
    managers.Bind<WebViewService>().As<Ugmc::IWebViewService>().FromFactory([](Container& c) {
        return std::make_unique<WebViewService>(
            WebViewService::Dependencies{c.Resolve<WebViewTemplate>(), c.Resolve<UILayers>(),
                                         c.Resolve<NativeUiHelper>(), c.Resolve<Analytics::IAnalyticsController>(),
                                         c.Resolve<ScreenManager>(), c.Resolve<UI::KeyboardVisibilityService>()});
    });
    managers.Bind<ChatHistoryDownloader>().FromFactory([](Container& c) {
        auto& tokens = c.Resolve<Ugmc::UgmcAuthService>();
        auto& endpoints = c.Resolve<ServerEndpointsConfig>();
        auto& folders = c.Resolve<Platform::DeviceFolders>();
        // The token, the address and the cache folder are asked for when a download needs them, so
        // a token renewed since creation is picked up. The three services are held by reference
        // and must outlive the downloader.
        return std::make_unique<ChatHistoryDownloader>(ChatHistoryDownloader::Dependencies{
            [&tokens] { return tokens.GetToken(); }, [&endpoints] { return endpoints.UgmcUrl(); },
            c.Resolve<Platform::HttpClient>(), [&folders] { return folders.TemporaryCachePath(); }});
    });
    managers.Bind<WebViewIntentProcessor>().FromFactory([](Container& c) {
        // The sharing and facade interfaces are resolved while the web view comes as its concrete
        // class, which is also bound under an interface for callers that need less.
        return std::make_unique<WebViewIntentProcessor>(WebViewIntentProcessor::Dependencies{
            c.Resolve<WebViewService>(), c.Resolve<Analytics::ISharingManager>(),
            c.Resolve<Localization::ILocalizationManager>(), c.Resolve<Ugmc::UgmcSharingConfig>(),
            c.Resolve<UniversalPopupHelper>(), c.Resolve<Series::ComicPageScreensManager>(),
            c.Resolve<Protocol::IGameClient>(), c.Resolve<ScreenManager>(), c.Resolve<Ugmc::IUgmcFacade>(),
            c.Resolve<ChatHistoryDownloader>(), c.Resolve<NativeUiHelper>(),
            c.Resolve<Analytics::IAnalyticsController>()});
    });
    managers.Bind<Media::VideoScreenManager>().FromFactory([](Container& c) {
        // The two analytics services go in as pointers, but they come from resolved references and
        // so are not null here. The episode attribution is answered by AppsFlyerAnalyticsLink,
        // bound near the top.
        return std::make_unique<Media::VideoScreenManager>(Media::VideoScreenManager::Dependencies{
            c.Resolve<ScreenManager>(), c.Resolve<Protocol::IGameClient>(), c.Resolve<ITimeManager>(),
            &c.Resolve<Analytics::IProgressUpdateAnalytics>(), &c.Resolve<Analytics::IEpisodeCompletedAttribution>(),
            c.Resolve<Reader::ToonReadingProgressService>(), c.Resolve<StorageSystem::AccountSpecificStorage>(),
            c.Resolve<Config::GameBalanceController>(), c.Resolve<Commerce::IToonsAccessManager>(),
            c.Resolve<Localization::ILocalizationManager>(), c.Resolve<Commerce::ISubscriptionManager>()});
    });
    managers.Bind<Media::MpvVideoPlayerFactory>().As<Media::IVideoPlayerFactory>().FromFactory(
        [](Container& c) { return std::make_unique<Media::MpvVideoPlayerFactory>(c.Resolve<Platform::HttpClient>()); });
    managers.Bind<Platform::DeviceMuteState>();
    managers.Bind<SlowUpdateDispatcher>().FromFactory([](Container& c) {
        // Collects what is bound as ISlowUpdate; in this table that is the ad manager, the novel
        // settings controller and the subscription manager. A further class joins by adding the
        // interface to its binding, with no change here. The list is taken once, when the
        // dispatcher is created.
        return std::make_unique<SlowUpdateDispatcher>(c.Resolve<ITimeManager>(), c.ResolveAll<ISlowUpdate>());
    });
    managers.Bind<UI::KeyboardVisibilityService>();
    // AudioPlayer resolves this same manager, so changes to how the device is kept awake reach
    // playback too.
    managers.Bind<SleepTimeoutManager>().FromFactory(
        [](Container& c) { return std::make_unique<SleepTimeoutManager>(c.Resolve<Platform::DeviceInfo>()); });
    managers.Bind<Network::NetworkErrorsScreenManager>().FromFactory([](Container& c) {
        return std::make_unique<Network::NetworkErrorsScreenManager>(
            c.Resolve<Network::Client>(), c.Resolve<Ugmc::IUgmcClient>(), c.Resolve<ScreenManager>());
    });
    managers.Bind<Ugmc::UgmcFacade>().As<Ugmc::IUgmcFacade>().FromFactory([](Container& c) {
        // Takes the authentication service and the user profile, not the login controller.
        // LoginFlow and LoginController both resolve this facade while they are built, so asking
        // for ILoginController here would close a circle.
        return std::make_unique<Ugmc::UgmcFacade>(Ugmc::UgmcFacade::Dependencies{
            c.Resolve<WebViewService>(), c.Resolve<Login::AuthService>(), c.Resolve<Network::Client>(),
            c.Resolve<ServerEndpointsConfig>(), c.Resolve<Login::UserProfile>(),
            c.Resolve<Network::NetworkErrorsScreenManager>(), c.Resolve<UiBlocker>(), c.Resolve<UniversalPopupHelper>(),
            c.Resolve<Config::GameBalanceController>(), c.Resolve<InternetConnectionCheckManager>(),
            c.Resolve<Analytics::IAnalyticsController>()});
    });
    managers.Bind<Ugmc::UgmcProfileService>().FromFactory([](Container& c) {
        return std::make_unique<Ugmc::UgmcProfileService>(c.Resolve<Ugmc::IUgmcClient>(),
                                                          c.Resolve<Login::UserProfile>(), c.Resolve<ITimeManager>(),
                                                          c.Resolve<WebViewService>());
    });
    managers.Bind<Analytics::SharingManager>().As<Analytics::ISharingManager>().FromFactory([](Container& c) {
        auto& appsFlyer = c.Resolve<Analytics::AppsFlyerManager>();
        // The invite link event is taken at creation, but the customer id is read at each use,
        // because it may change after this object exists. The AppsFlyer manager is captured by
        // reference and must outlive it.
        return std::make_unique<Analytics::SharingManager>(Analytics::SharingManager::Dependencies{
            c.Resolve<Analytics::IAnalyticsController>(), c.Resolve<Config::GameBalanceController>(),
            appsFlyer.OnInviteLinkGenerated(), [&appsFlyer] { return appsFlyer.CustomerUserId(); },
            c.Resolve<Platform::Sdk::IAttributionSdk>(), c.Resolve<Platform::Sdk::IShareSheet>()});
    });
    // Both names are needed: PaymentValidationFor hands the interface to the bank, and the account
    // restore asks for the concrete class.
    managers.Bind<Commerce::PaymentValidationService>().As<Commerce::IPaymentValidationService>().FromFactory(
        [](Container& c) { return MakePaymentValidationService(c); });
    managers.Bind<Commerce::PassManager>().As<Commerce::IPassManager>().FromFactory(
        [](Container& c) { return std::make_unique<Commerce::PassManager>(c.Resolve<ScreenManager>()); });
    managers.Bind<MobileNotifications::DaysSinceLaunchNotificationsManager>().FromFactory([](Container& c) {
        // Texts are translated through a callback, so a key is looked up when a notification is
        // written and not when the manager is built. The notifications controller is borrowed from
        // MobileNotificationsManager, which has to outlive this object.
        return std::make_unique<MobileNotifications::DaysSinceLaunchNotificationsManager>(
            MobileNotifications::DaysSinceLaunchNotificationsManager::Dependencies{
                c.Resolve<Config::GameBalanceController>(),
                c.Resolve<MobileNotifications::MobileNotificationsManager>().Controller(), c.Resolve<ITimeManager>(),
                c.Resolve<ApplicationFocusDispatcher>().OnAppFocusChanged(),
                [](const std::string& key) { return Localization::LocalizationExtension::Localize(key); }});
    });
    managers.Bind<Localization::LanguageNameService>();
    managers.Bind<Engagement::NewsletterController>().FromFactory([](Container& c) {
        return std::make_unique<Engagement::NewsletterController>(c.Resolve<Login::ILoginController>(),
                                                                  c.Resolve<Protocol::IGameClient>(),
                                                                  c.Resolve<Config::GameBalanceController>());
    });
    managers.Bind<UniversalPopupHelper>().FromFactory([](Container& c) {
        return std::make_unique<UniversalPopupHelper>(c.Resolve<ScreenManager>(), c.Resolve<Login::UserProfile>(),
                                                      c.Resolve<Localization::ILocalizationManager>(),
                                                      c.Resolve<Analytics::ISupportEmailSender>());
    });
    managers.Bind<BackButtonHandler>().FromFactory([](Container& c) {
        return std::make_unique<BackButtonHandler>(c.Resolve<ScreenManager>(), c.Resolve<EarlyScreenManager>(),
                                                   c.Resolve<Ugmc::IWebViewService>());
    });
    managers.Bind<ScreensRegistry>();
    managers.Bind<ScreenManager>().As<IScreenManager>();
    managers.Bind<ScreenManagerHelper>().FromFactory(
        [](Container& c) { return std::make_unique<ScreenManagerHelper>(c.Resolve<ScreenManager>()); });
    managers.Bind<ScreensRegistryManager>();
    managers.Bind<Commerce::StoreBadgesManager>().FromFactory([](Container& c) {
        // Receives the container itself besides the config, so a dependency it takes from there
        // does not show in this table and has to be looked for in the class.
        return std::make_unique<Commerce::StoreBadgesManager>(c.Resolve<Config::GameBalanceController>(), c);
    });
    managers.Bind<Login::LoginFlow>().FromFactory([](Container& c) {
        // The flow holds the collaborators of a login and leaves the controller out;
        // LoginController resolves the flow, so the dependency runs one way.
        return std::make_unique<Login::LoginFlow>(
            c.Resolve<Login::AuthService>(), c.Resolve<Login::UserProfile>(), c.Resolve<Login::LoginServiceSelector>(),
            c.Resolve<Ugmc::IUgmcFacade>(), c.Resolve<Ugmc::UgmcProfileService>());
    });
    managers.Bind<Login::LoginController>().As<Login::ILoginController>().FromFactory([](Container& c) {
        return std::make_unique<Login::LoginController>(Login::LoginController::Dependencies{
            c.Resolve<ScreenManager>(), c.Resolve<UiBlocker>(), c.Resolve<Analytics::IAnalyticsController>(),
            c.Resolve<Config::GameBalanceController>(), c.Resolve<Login::LoginFlow>(), c.Resolve<Login::UserProfile>(),
            c.Resolve<Login::AuthService>(), c.Resolve<Ugmc::IUgmcFacade>()});
    });
    managers.Bind<Commerce::CashierService>().As<Commerce::ICashierService>().FromFactory([](Container& c) {
        auto& connection = c.Resolve<InternetConnectionCheckManager>();
        // The cashier config is read once, at creation, unlike the premium and rating configs,
        // which come through callbacks. Resolving the subscriptions receiver here is the link that
        // keeps SubscriptionManager from resolving the bank while it is built.
        return std::make_unique<Commerce::CashierService>(Commerce::CashierService::Dependencies{
            c.Resolve<Protocol::IGameClient>(), c.Resolve<UiBlocker>(), c.Resolve<UniversalPopupHelper>(),
            c.Resolve<Commerce::ICountersManager>(), c.Resolve<Login::UserProfile>(),
            c.Resolve<Config::GameBalanceController>().GetConfig<Cashier::CashierServiceConfig>(
                FirebaseNames::CashierServiceConfig),
            connection.OnInternetConnectionStatusChanged(), c.Resolve<Commerce::IBankNotifier>(),
            c.Resolve<Commerce::ISubscriptionsReceiver>()});
    });
    managers.Bind<Commerce::BankController>().FromFactory([](Container& c) {
        // Sits at the top of the purchase chain: products, validation and login are resolved
        // before it is built. The restore manager is the exception, made by a callback that keeps
        // a reference to the container, so the container must outlive the controller's use of it.
        return std::make_unique<Commerce::BankController>(Commerce::BankController::Dependencies{
            c.Resolve<Config::GameBalanceController>(), c.Resolve<InternetConnectionCheckManager>(),
            c.Resolve<Commerce::ProductLoader>(), c.Resolve<Analytics::IAnalyticsController>(), c.Resolve<UiBlocker>(),
            c.Resolve<UniversalPopupHelper>(), PaymentValidationFor(c), c.Resolve<ApplicationFocusDispatcher>(),
            c.Resolve<Login::ILoginController>(), [&c] { return MakeAccountRestoreFromSubscriptionManager(c); },
            c.Resolve<Onboarding::IOnboardingManager>(), c.Resolve<ScreenManager>(), c.Resolve<Login::UserProfile>(),
            c.Resolve<Platform::Sdk::IStoreBilling>()});
    });
    managers.Bind<Commerce::BankEmergencyUnblocker>().FromFactory([](Container& c) {
        // Depends on the bank controller, which in turn does not resolve it, so the unblocker can
        // be built on its own side. The loop is dereferenced at creation and must be current then.
        return std::make_unique<Commerce::BankEmergencyUnblocker>(Commerce::BankEmergencyUnblocker::Dependencies{
            c.Resolve<Commerce::BankController>(), c.Resolve<UiBlocker>(), c.Resolve<ApplicationFocusDispatcher>(),
            c.Resolve<Config::GameBalanceController>(), c.Resolve<UniversalPopupHelper>(),
            c.Resolve<InternetConnectionCheckManager>(), *Platform::Loop::Current()});
    });
    managers.Bind<Commerce::BankUiManager>().FromFactory([](Container& c) {
        return std::make_unique<Commerce::BankUiManager>(Commerce::BankUiManager::Dependencies{
            c.Resolve<Commerce::BankController>(), c.Resolve<InternetConnectionCheckManager>(),
            c.Resolve<ScreenManager>(), c.Resolve<UniversalPopupHelper>()});
    });
    // The cashier and the payment validation resolve this notifier while they are being built.
    // Whatever it takes from the container that leads back to them must be looked up after
    // construction, not in the constructor.
    managers.Bind<Commerce::BankNotifier>().As<Commerce::IBankNotifier>().FromFactory(
        [](Container& c) { return std::make_unique<Commerce::BankNotifier>(c.Resolve<UiBlocker>(), c); });
    managers.Bind<Commerce::ProductAvailabilityChecker>().FromFactory([](Container& c) {
        return std::make_unique<Commerce::ProductAvailabilityChecker>(c.Resolve<Commerce::ProductLoader>(),
                                                                      c.Resolve<Commerce::BankController>(),
                                                                      c.Resolve<Engagement::IAdManager>());
    });
    // Lies at the bottom of the purchase chain: the ad manager, the bank controller and the
    // availability checker all resolve it. It needs only the config and the game client, and a
    // dependency on one of those three would form a circle.
    managers.Bind<Commerce::ProductLoader>().FromFactory([](Container& c) {
        return std::make_unique<Commerce::ProductLoader>(c.Resolve<Config::GameBalanceController>(),
                                                         c.Resolve<Protocol::IGameClient>());
    });
}

// Follows the path from the early container to the top screen and answers false at the first
// missing link, so it can be polled at any point of startup, even with a null container. It tells
// what is on top now: a main screen covered by another screen also gives false.
bool IsFirstScreenShown(Container* early)
{
    auto* driver = early ? early->TryResolve<ManagersContainerCreator>() : nullptr;
    // The driver may exist before it has created the managers, and then this pointer is null.
    ManagersFacade* managers = driver ? driver->Managers() : nullptr;
    // TryResolve is used so that a container without a screen manager gives a plain false.
    auto* screens = managers ? managers->Container().TryResolve<ScreenManager>() : nullptr;
    // A null top screen needs no check of its own, because a dynamic_cast of a null pointer gives
    // null. The test is on the main screen's interface, so it holds for whichever class implements
    // it.
    return screens && dynamic_cast<IMainScreen*>(screens->GetTopScreen()) != nullptr;
}

} // namespace Orvane::Startup
