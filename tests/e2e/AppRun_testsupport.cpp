#include "tests/e2e/AppRun_testsupport.h"

#include "platform/runtime/EngineLog.h"
#include "src/backend/requests/catalogue/LoginGoogleRequest.h"
#include "src/core/startup/ProjectPhase.h"

namespace Orvane::E2e {

namespace {

// Fixed values keep the reported version and language independent of the machine that runs the
// test.
Platform::DeviceInfoOptions DeviceOptions()
{
    Platform::DeviceInfoOptions options;
    options.appVersion = "1.4.2";
    options.locale = "en_US.UTF-8";
    return options;
}

} // namespace

// The subscription is declared last, so the mutex and the list exist before the first callback and
// outlive the last one.
RunLog::RunLog()
    : _subscription(Platform::EngineLog::AddCallback(
          [this](const std::string& message, const std::string& stackTrace, Platform::LogType) {
              std::lock_guard lock(_mutex);
              // Message and stack trace share one entry, so a text search matches either of them.
              _entries.push_back(message + "\n" + stackTrace);
          }))
{
}

std::vector<std::string> RunLog::Entries() const
{
    std::lock_guard lock(_mutex);
    return _entries;
}

std::vector<std::string> RunLog::EntriesWith(const std::string& text) const
{
    std::vector<std::string> matching;
    // Searches a copy: Entries() takes the lock itself, and holding the non-recursive mutex here
    // as well would deadlock.
    for (const std::string& entry : Entries())
        if (entry.find(text) != std::string::npos)
            matching.push_back(entry);
    return matching;
}

std::unique_ptr<Protocol::ClientRequest<Protocol::LoginResponse>> GoogleSignIn::GetLinkRequest(const std::string& token)
{
    auto request = std::make_unique<Protocol::LoginGoogleRequest>();
    request->idToken = token;
    return request;
}

// Reads the credentials service at call time, so it may only be called once auth has been
// constructed; the client, built earlier, merely stores the link.
std::optional<std::string> AppRun::AuthLink::Token() const
{
    return run->auth.Token();
}

std::optional<std::string> AppRun::AuthLink::Id() const
{
    return run->auth.Id();
}

std::string AppRun::AuthLink::GetDeviceUniqueId() const
{
    // Usable before the credentials service exists, as the client reads it at construction.
    return Login::AuthService::GetDeviceUniqueId(run->device.DeviceUniqueIdentifier(), run->preferences);
}

// Members are built in header order, whatever order this list has. The client comes before auth
// and profile and therefore gets the two links, while the analytics controller comes last because
// it takes references to services built before it.
AppRun::AppRun(const std::filesystem::path& dataDir, const std::string& apiRoot)
    : folders(dataDir), device(folders, DeviceOptions()),
      preferenceStore(folders.PersistentDataPath() / "preferences.json"),
      keyStore(folders.PersistentDataPath() / "keystore.json"), endpoints(appSettings, remoteServerUrl, apiRoot),
      localization(preferences, appFiles, device.GetSystemLanguage()),
      client(http, device, localization, _authLink, analytics, _profileLink, endpoints, attribution, attribution),
      auth(Login::AuthService::Dependencies{
          client, {}, analytics, accountStorage, selector, consent, keyStore, preferences, device}),
      profile(auth, client, nullptr),
      appServices(http, Platform::Sdk::LocalAppServicesOptions{folders.PersistentDataPath() / "sdk",
                                                               apiRoot + "/config/remote-config.json"}),
      attributionSdk(folders.PersistentDataPath() / "sdk" / "attribution.jsonl"),
      remoteConfig(firebase, appServices, preferences, device.AppVersion()),
      analyticsController(Analytics::AnalyticsController::Dependencies{firebase, attributionSdk, &profile, client,
                                                                       gameBalance, attribution, attribution, time,
                                                                       device, folders, preferences, applicationFocus})
{
    // Until this line an event is only noted by name; from here on it is also forwarded.
    analytics.controller = &analyticsController;
    // The profile takes auth in its constructor, so auth can learn of the profile only afterwards.
    auth.SetUserProfile(&profile);
    _profileLink.profile = &profile;
    appSettings.Initialize();
    Startup::ProjectPhase::LinkServices(localization, &remoteTexts, &emoji);
    // Initialise callbacks in binding order: the localization manager starts its remote update.
    localization.Initialize();
    client.Initialize();
    firebase.Initialize();
    analyticsController.Initialize();
}

AppRun::~AppRun()
{
    // Cancelling comes before any disposal, so that starts still under way are told to stop while
    // their services are intact.
    startCancellation.Cancel();
    analyticsController.Dispose();
    analytics.controller = nullptr;
    gameBalance.Dispose();
    firebase.Dispose();
    client.Dispose();
    localization.Dispose();
    Startup::ProjectPhase::UnlinkServices(localization);
    // The link is declared before the profile and outlives it; cleared, it answers user id 0
    // instead of reaching a destroyed object.
    _profileLink.profile = nullptr;
}

void AppRun::StartIdentity()
{
    authStart = auth.StartInitializationAsync(startCancellation.Token());
    profileStart = profile.StartInitializationAsync(startCancellation.Token());
}

void AppRun::StartAnalytics()
{
    const Platform::CancellationToken token = startCancellation.Token();
    firebaseStart = firebase.StartInitializationAsync(token);
    remoteConfigStart = remoteConfig.StartInitializationAsync(token);
    gameBalanceStart = gameBalance.StartInitializationAsync(token);
    attributionStart = attribution.StartInitializationAsync(token);
    analyticsStart = analyticsController.StartInitializationAsync(token);
}

bool AppRun::WaitForAnalytics(double ms)
{
    // One predicate covers the tasks together, so ms limits the whole wait and not each start.
    return WaitUntil(
        [this] {
            return firebaseStart.IsCompleted() && remoteConfigStart.IsCompleted() && gameBalanceStart.IsCompleted() &&
                   analyticsStart.IsCompleted();
        },
        ms);
}

std::filesystem::path AppRun::FlushedAnalyticsFile()
{
    // Events logged after this flush need another call before a reader can count on them being in
    // the file.
    appServices.LocalAnalyticsService().Flush();
    return appServices.LocalAnalyticsService().FilePath();
}

bool AppRun::WaitForIdentity(double ms)
{
    return WaitUntil([this] { return authStart.IsCompleted() && profileStart.IsCompleted(); }, ms);
}

} // namespace Orvane::E2e
