#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/engagement/IUserIdDependentService.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform::Sdk {
class IAdMediation;
} // namespace Platform::Sdk

namespace Orvane::Analytics {

class AttController;
class CmpManager;
class GdprController;

// Starts the ad-mediation SDK once per process, after the consent chain and with the account's
// user id, and passes later consent changes on. Rebuilt on every scene reload; whether the SDK
// was started is the process's.
class AppLovinManager final : public AsyncInitializationServiceBase,
                              public IUserIdDependentService,
                              public Platform::IInitializable,
                              public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "AppLovinManager";

    AppLovinManager(CmpManager& cmpManager, GdprController& gdprController, AttController& attController,
                    Platform::Sdk::IAdMediation& sdk);

    // The credentials service gives the user id; when its start fails there is none to wait for.
    // Set by the credentials service's binding, which is built after this one.
    void SetAuthService(const AsyncInitializationServiceBase& authService) { _authService = &authService; }

    std::vector<Platform::Task<bool>> DependentServices() const override;
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    void Initialize() override;
    void Dispose() override;

    void SetUserId(const std::string& userId) override;

    Platform::Sdk::IAdMediation& Sdk() const { return _sdk; }

    // Forgets the process-wide state, as a new process would start; for tests only.
    static void ResetProcessStateForTests();

private:
    void OnSdkInitialized();
    void CmpManagerOnConsentStatusUpdated(bool ads, bool analytics, bool adStorage, bool adUserData);

    CmpManager& _cmpManager;
    GdprController& _gdprController;
    AttController& _attController;
    Platform::Sdk::IAdMediation& _sdk;
    const AsyncInitializationServiceBase* _authService = nullptr;
    bool _isDisposed = false;
    Platform::TaskCompletionSource<std::string> _setUserIdCompletionSource;
    Platform::Subscription _sdkInitializedSubscription;
    Platform::Subscription _consentSubscription;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Analytics
