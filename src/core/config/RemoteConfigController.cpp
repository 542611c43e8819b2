/*
 * Fetches remote values once per start and supplies the untyped steps behind the header's
 * GetObject template. A start waits for the base start, then Load configures the SDK, fetches,
 * activates and completes the service with true even when the fetch failed. Later reads pass
 * through RemoteText and IsObjectText, and Choose settles between the remote and the local record.
 * Coroutines here can outlive the controller, so each holds its own copy of the lifetime token and
 * tests it after a suspension before touching a member.
 */
#include "src/core/config/RemoteConfigController.h"

#include "src/core/config/IValidation.h"

#include <nlohmann/json.hpp>

namespace Orvane::Config {

namespace {

std::string Trimmed(const std::string& text)
{
    // Blank text has no first character to keep and ends here. For " null " begin is 1 and end is
    // 4, so 4 characters are taken.
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Rethrows to reach the exception's type. The pointer must not be null; callers pass either a
// failure they have tested or the current exception.
std::string MessageOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

// The provider may be null; until one is set, GetObject finds no local default and returns null
// for every key.
RemoteConfigController::RemoteConfigController(FirebaseController& firebaseController,
                                               Platform::Sdk::IAppServices& appServices,
                                               StorageSystem::AppPreferences& preferences, std::string appVersion,
                                               IDefaultValuesProvider* defaultsProvider)
    : _defaultsProvider(defaultsProvider), _firebaseController(firebaseController), _appServices(appServices),
      _preferences(preferences), _appVersion(std::move(appVersion))
{
}

std::vector<Platform::Task<bool>> RemoteConfigController::DependentServices() const
{
    return {_firebaseController.InitializationTask()};
}

Platform::Task<> RemoteConfigController::StartInitializationAsync(Platform::CancellationToken token)
{
    // An unusable SDK (false) lets the start go on; a failed one fails it.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (lifetime.IsCancellationRequested())
        co_return;
    _isDebugModeOn = false;
    co_await Load();
    if (lifetime.IsCancellationRequested())
        co_return;
    // Load has already set the result on each path that gets here, so this wait passes on the
    // service's own outcome.
    co_await InitializationTask();
}

std::string RemoteConfigController::LastFetchedVersion()
{
    return _preferences.GetString(std::string(LastFetchedInAppVersionKey));
}

// With "1.0.0" stored and "1.1.0" running the result is zero; once "1.1.0" is stored it is six
// hours.
std::chrono::milliseconds RemoteConfigController::CacheExpiration()
{
    // A new app version always fetches anew.
    return LastFetchedVersion() != _appVersion ? std::chrono::milliseconds::zero() : _cacheExpiration;
}

// Works in two stages, set-up with fetch and then acting on the fetch status, each with its own
// catch. Every path completes the service with true, except when the lifetime has ended; then it
// returns without touching a member.
Platform::Task<> RemoteConfigController::Load()
{
    const Platform::CancellationToken lifetime = _lifetime.Token();
    std::exception_ptr failure;
    try {
        // Set before the first wait, so reads can still ask the SDK for values after a failed
        // fetch. If this call throws, the pointer stays null and RemoteText reports no value.
        _firebaseRemoteConfig = &_appServices.RemoteConfig();
        // The current settings are read first so that only the timeout changes.
        Platform::Sdk::ConfigSettings settings = _firebaseRemoteConfig->GetConfigSettings();
        settings.FetchTimeoutInMilliseconds = PENDING_FETCH_MAX_TIME;
        co_await _firebaseRemoteConfig->SetConfigSettingsAsync(settings);
        if (lifetime.IsCancellationRequested())
            co_return;

        // The local defaults never go to the SDK: the choice rule applies them per read.
        if (_defaultsProvider)
            _defaultsProvider->CollectDefaults();
        std::map<std::string, std::string> noDefaults;
        co_await _firebaseRemoteConfig->SetDefaultsAsync(std::move(noDefaults));
        if (lifetime.IsCancellationRequested())
            co_return;

        // Worked out before the fetch, while the stored version is still that of the last
        // activated fetch.
        const std::chrono::milliseconds expiration = CacheExpiration();
        co_await _firebaseRemoteConfig->FetchAsync(expiration);
    } catch (...) {
        // Kept rather than logged here, so that the lifetime test below comes before any use of
        // the controller.
        failure = std::current_exception();
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    if (failure) {
        Vessik::LogError("Error fetching remote config: " + MessageOf(failure), LogChannel);
        TrySetInitializationResult(true);
        co_return;
    }

    try {
        const Platform::Sdk::ConfigInfo info = _firebaseRemoteConfig->Info();
        _firebaseRemoteConfig = &_appServices.RemoteConfig();
        switch (info.LastFetchStatus) {
        case Platform::Sdk::LastFetchStatus::Success:
            // Fetched values become readable through GetValue only once they are activated.
            co_await _firebaseRemoteConfig->ActivateAsync();
            if (lifetime.IsCancellationRequested())
                co_return;
            // Stored only after activation. Any earlier failure leaves the old version in place,
            // so the next start of a new app version fetches with zero expiration again.
            _preferences.SetString(std::string(LastFetchedInAppVersionKey), _appVersion);
            break;
        case Platform::Sdk::LastFetchStatus::Failure:
            switch (info.LastFetchFailureReason) {
            case Platform::Sdk::FetchFailureReason::Throttled:
                Vessik::LogError("Fetch throttled!", LogChannel);
                break;
            case Platform::Sdk::FetchFailureReason::Error:
                Vessik::LogError("Fetch failed with error!", LogChannel);
                break;
            default:
                Vessik::LogError("Fetch failed for unknown reason!", LogChannel);
                break;
            }
            break;
        // A pending fetch is not an error: nothing is activated or logged, and the start goes on.
        case Platform::Sdk::LastFetchStatus::Pending:
            break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    if (failure)
        Vessik::LogError("Error activating remote config = " + MessageOf(failure) + " ", LogChannel);
    TrySetInitializationResult(true);
}

// False means there is no remote value to consider: no SDK object yet, or blank text. True with
// "null" means a value that holds no record.
bool RemoteConfigController::RemoteText(const std::string& key, std::string_view, std::string& text) const
{
    if (!_firebaseRemoteConfig)
        return false;
    text = _firebaseRemoteConfig->GetValue(key).StringValue;
    if (Trimmed(text).empty())
        return false;
    // ReadRemote compares with "null" exactly, so a padded " null " is reduced to it. Other text
    // keeps its spacing and is logged as served.
    if (Trimmed(text) == "null")
        text = "null";
    return true;
}

bool RemoteConfigController::IsObjectText(const std::string& text)
{
    // With exceptions turned off, broken text gives a discarded value instead of a throw. "[1,2]"
    // and "42" parse, but fail the object test.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    return !json.is_discarded() && json.is_object();
}

void RemoteConfigController::LogCannotDeserialize(const std::string& key, std::string_view typeName,
                                                  const std::string& text) const
{
    Vessik::LogError("Cannot deserialize value of key " + key + " to type: " + std::string(typeName) + " json:\n" +
                         text,
                     LogChannel);
}

void RemoteConfigController::LogWrongType(const std::string& key, std::string_view typeName) const
{
    Vessik::LogError("Error in config operations, trying to get wrong type: " + std::string(typeName) + " key:" + key,
                     LogChannel);
}

// Applies the choice rule in order: presence, version, validity. Needs a local record, which
// GetObject makes sure of before calling.
std::shared_ptr<ConfigBase> RemoteConfigController::Choose(const std::string& key, const std::string& fullTypeName,
                                                           const std::shared_ptr<ConfigBase>& local,
                                                           const std::shared_ptr<ConfigBase>& remote) const
{
    if (!remote)
        return local;
    // Only a strictly newer local record wins, so equal versions go to the remote one. This comes
    // before validation, so an outdated remote record is dropped without a log line even if it is
    // invalid.
    if (local->version > remote->version)
        return local;
    // A cast across to an interface that ConfigBase does not name; a record that lacks it needs no
    // check.
    auto* validation = dynamic_cast<IValidation*>(remote.get());
    if (!validation)
        return remote;
    std::string reason;
    try {
        if (validation->IsValid())
            return remote;
        reason = "Remote config for " + key + " is invalid.";
    } catch (...) {
        reason =
            "Remote config validation for " + key + " failed with exception:\n" + MessageOf(std::current_exception());
    }
    std::string line = "Used local config for <" + key + "> with type:" + fullTypeName + ", reason: " + reason;
    line += local ? "\n value = " + local->ToJson(true) : std::string("\n value is null!");
    Vessik::LogError(line, LogChannel);
    return local;
}

std::set<std::string>& RemoteConfigController::UsedLocalConfigsKeys()
{
    // Created on first use and shared by all controllers. The set has no lock of its own.
    static std::set<std::string> keys;
    return keys;
}

// Adds the stored keys to the set without removing those already there. The text is parsed in full
// before the insert, so unreadable text is logged and leaves the set as it was.
void RemoteConfigController::LoadUsedLocalConfigsFromPrefs(Platform::PreferenceStore& store)
{
    const std::string text = store.GetString(std::string(UsedLocalConfigsKey));
    if (text.empty())
        return;
    try {
        const auto keys = nlohmann::json::parse(text).get<std::vector<std::string>>();
        UsedLocalConfigsKeys().insert(keys.begin(), keys.end());
    } catch (const std::exception& exception) {
        Vessik::LogError(std::string("Couldn't load UsedLocalConfigs: ") + exception.what(), LogChannel);
    }
}

void RemoteConfigController::SaveUsedLocalConfigsToPrefs(Platform::PreferenceStore& store)
{
    // The set becomes a JSON array in sorted order, such as ["a","b"], which is the form the load
    // expects.
    const nlohmann::json keys = UsedLocalConfigsKeys();
    store.SetString(std::string(UsedLocalConfigsKey), keys.dump());
    store.RequestSave();
}

} // namespace Orvane::Config
