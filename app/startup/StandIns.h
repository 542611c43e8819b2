#pragma once

#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "src/community/IUgmcClient.h"
#include "src/community/IWebViewService.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/engagement/IAdvertisingIdController.h"
#include "src/engagement/IAppsFlyerData.h"
#include "src/engagement/IAppsFlyerManager.h"
#include "src/engagement/IGdprController.h"
#include "src/engagement/ISupportEmailSender.h"

#include <string_view>
#include <vector>

namespace Orvane {
class IScreenManager;
}

namespace Orvane::Startup {

// Start services of subsystems whose own classes are still to come: each waits for the own
// completions it is given, as the real one would, and then completes. Named after the class
// it stands for, so the driver's log names it.
class StartServiceStandIn : public AsyncInitializationServiceBase {
public:
    explicit StartServiceStandIn(std::vector<const AsyncInitializationServiceBase*> dependencies = {})
        : _dependencies(std::move(dependencies))
    {
    }
    std::vector<Platform::Task<bool>> DependentServices() const override;
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;

private:
    std::vector<const AsyncInitializationServiceBase*> _dependencies;
};

// The legal-consent step: applied as soon as it starts.
class GdprControllerStandIn final : public StartServiceStandIn, public Analytics::IGdprController {
public:
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    Platform::Task<> GdprApplyTask() const override { return _applied.GetTask(); }
    std::string GetDocumentUrl(Protocol::LegalDocumentType) const override { return {}; }

private:
    Platform::TaskCompletionSource<> _applied;
};

class AttControllerStandIn final : public StartServiceStandIn {
public:
    using StartServiceStandIn::StartServiceStandIn;
};
class CmpManagerStandIn final : public StartServiceStandIn {
public:
    using StartServiceStandIn::StartServiceStandIn;
};
class AppLovinManagerStandIn final : public StartServiceStandIn {
public:
    using StartServiceStandIn::StartServiceStandIn;
};
class AppLovinAdProviderStandIn final : public StartServiceStandIn {
public:
    using StartServiceStandIn::StartServiceStandIn;
};
class MobileNotificationsManagerStandIn final : public StartServiceStandIn {
public:
    using StartServiceStandIn::StartServiceStandIn;
};
class OnboardingManagerStandIn final : public StartServiceStandIn {
public:
    using StartServiceStandIn::StartServiceStandIn;
};
// The deferred deep link: none arrives.
class DeepLinkToonLoaderStandIn final : public StartServiceStandIn {
public:
    using StartServiceStandIn::StartServiceStandIn;
};

// The attribution wrapper: no attribution id, no advertising id, no conversion data.
class AppsFlyerManagerStandIn final : public StartServiceStandIn,
                                      public Analytics::IAppsFlyerManager,
                                      public Analytics::IAdvertisingIdController,
                                      public Analytics::IAppsFlyerData {
public:
    using StartServiceStandIn::StartServiceStandIn;
    std::string AppsflyerId() const override { return {}; }
    bool TryGetAdvertisingId(std::string&) override { return false; }
    std::shared_ptr<const DataMap> ConversionData() const override { return nullptr; }
    Platform::Event<std::shared_ptr<const DataMap>>& OnConversionDataChanged() override { return _conversionData; }

private:
    Platform::Event<std::shared_ptr<const DataMap>> _conversionData;
};

// The first-screen router: opens the main screen.
class LaunchManagerStandIn final : public Platform::IInitializable {
public:
    explicit LaunchManagerStandIn(IScreenManager& screenManager) : _screenManager(screenManager) { }
    void Initialize() override;

private:
    IScreenManager& _screenManager;
};

// Community, web view and support mail are not built: nothing fails, nothing is open.
class NoUgmcClient final : public Ugmc::IUgmcClient {
public:
    Platform::Event<int>& OnShowRequestErrorPopup() override { return _errorPopup; }
    void InvokeOnReloadFailedRequests() override { }

private:
    Platform::Event<int> _errorPopup;
};
class NoWebViewService final : public Ugmc::IWebViewService {
public:
    bool IsWebViewOpened() const override { return false; }
    void ProcessBackButtonPress() override { }
};
class NoSupportEmailSender final : public Analytics::ISupportEmailSender {
public:
    void Send(Analytics::SupportEmailSource, const std::vector<std::pair<std::string, std::string>>&) override { }
};

} // namespace Orvane::Startup
