/*
 * Builds the storage, remote-configuration and game-balance services over one fake SDK and one
 * temporary preference file, so a test can start them, rebuild them and start them again. Each
 * service is built on the ones before it: preferences over the store, remote configuration over
 * the app-services controller, game balance over remote configuration. A test sets up `sdk`, calls
 * `Start()`, which starts the three controllers and pumps the loop, and then reads the controllers
 * or the kept tasks.
 */
#pragma once

#include "src/core/logging/ErrorLines_testsupport.h"

#include "src/core/config/FakeAppServices_testsupport.h"
#include "src/core/config/FirebaseController.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/RemoteConfigController.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AppPreferences.h"

#include "platform/device/PreferenceStore.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/Loop.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Orvane::Config::Testing {

using Orvane::Testing::ErrorLines;

// The app-services start, remote configuration and game balance over a fake SDK, with the
// preferences kept across `Reload()`, as an app restart keeps them.
class ConfigServices {
public:
    explicit ConfigServices(ConfigMap defaults = {}, std::string appVersion = "1.0.0")
        : _defaults(std::move(defaults)), _appVersion(std::move(appVersion))
    {
        // Runs in the body, when the members declared last, which it reads, are already set.
        Reload();
    }

    // A new process: new services over the same preference file.
    void Reload()
    {
        // Users go before what they were built over, and the store goes before a new one opens the
        // same file.
        gameBalance.reset();
        remoteConfig.reset();
        firebase.reset();
        preferences.reset();
        store.reset();
        store = std::make_unique<Platform::PreferenceStore>(folder.Path() / "prefs.json");
        preferences = std::make_unique<StorageSystem::AppPreferences>(*store);
        firebase = std::make_unique<FirebaseController>(sdk);
        remoteConfig = std::make_unique<RemoteConfigController>(*firebase, sdk, *preferences, _appVersion);
        // The provider captures its own copy, so it does not depend on this object.
        ConfigMap defaults = _defaults;
        gameBalance = std::make_unique<GameBalanceController>(*remoteConfig, [defaults] { return defaults; });
    }

    // The version enters only through the constructor of the remote controller, so a change needs
    // a rebuild.
    void SetAppVersion(std::string version)
    {
        _appVersion = std::move(version);
        Reload();
    }

    // Runs the three starts as the start-up driver would.
    bool Start()
    {
        Platform::CancellationTokenSource source;
        firebaseStart = firebase->StartInitializationAsync(source.Token());
        remoteStart = remoteConfig->StartInitializationAsync(source.Token());
        balanceStart = gameBalance->StartInitializationAsync(source.Token());
        loop.RunUntil(
            [&] { return firebaseStart.IsCompleted() && remoteStart.IsCompleted() && balanceStart.IsCompleted(); },
            2000);
        // A start that is faulted or still pending gives false; the tasks stay readable for the
        // details.
        return balanceStart.IsCompletedSuccessfully() && remoteStart.IsCompletedSuccessfully() &&
               firebaseStart.IsCompletedSuccessfully();
    }

    // Declared first, so destroyed after the services and tasks below.
    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Testing::TempFolder folder;
    // Survives `Reload()` with its counters and its activated values.
    FakeAppServices sdk;
    std::unique_ptr<Platform::PreferenceStore> store;
    std::unique_ptr<StorageSystem::AppPreferences> preferences;
    std::unique_ptr<FirebaseController> firebase;
    std::unique_ptr<RemoteConfigController> remoteConfig;
    std::unique_ptr<GameBalanceController> gameBalance;
    Platform::Task<> firebaseStart;
    Platform::Task<> remoteStart;
    Platform::Task<> balanceStart;

private:
    ConfigMap _defaults;
    std::string _appVersion;
};

} // namespace Orvane::Config::Testing
