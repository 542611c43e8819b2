#pragma once

#include "src/core/startup/AsyncInitializationServiceBase.h"

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/sdk/IAppServices.h"

#include <string_view>

namespace Orvane::Config {

// Brings the app-services SDK up once per process and passes the consent choices to its
// analytics. Its own completion is true when the SDK is usable, false when it is not.
class FirebaseController final : public AsyncInitializationServiceBase,
                                 public Platform::IInitializable,
                                 public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "FirebaseController";

    explicit FirebaseController(Platform::Sdk::IAppServices& appServices) : _appServices(appServices) { }

    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;

    void Initialize() override;
    void Dispose() override;

    void CmpManagerOnConsentStatusUpdated(bool personalizedAds, bool analytics, bool adStorage, bool adUserData);

    bool IsReady() const { return _isReady; }
    // The SDK once the dependency check found it usable; null before.
    Platform::Sdk::IAppServices* FirebaseApp() const { return _firebaseApp; }

    Platform::Event<> OnReady;

private:
    Platform::Task<> CheckDependencies();

    Platform::Sdk::IAppServices& _appServices;
    Platform::Sdk::IAppServices* _firebaseApp = nullptr;
    bool _isReady = false;
    Platform::Subscription _consentSubscription;
};

} // namespace Orvane::Config
