#pragma once

#include "platform/di/Container.h"
#include "src/backend/identity/IAuthService.h"
#include "src/backend/identity/IUserProfile.h"
#include "src/core/storage/ICurrentUserIdProvider.h"
#include "src/engagement/IAdvertisingIdController.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/IAppsFlyerManager.h"

#include <optional>
#include <string>

namespace Orvane::Startup {

// The one way the early phase cuts its service cycles (the content client needs the
// credentials, the profile, analytics and attribution, which all need the client): the
// service built first gets a link that finds the other in the container at its first use,
// which is never before the container has created both. Links are bound under their own
// type only, so they never stand for the service itself.
class ContainerLink {
protected:
    explicit ContainerLink(Platform::Container& container) : _container(container) { }
    template <class T>
    T& Target() const
    {
        return _container.Resolve<T>();
    }

private:
    Platform::Container& _container;
};

class AuthLink final : public Login::IAuthService, ContainerLink {
public:
    explicit AuthLink(Platform::Container& container) : ContainerLink(container) { }
    std::optional<std::string> Token() const override;
    std::optional<std::string> Id() const override;
    // Read by the client while it is built, so without the credentials service.
    std::string GetDeviceUniqueId() const override;
};

class ProfileLink final : public Login::IUserProfile, public StorageSystem::ICurrentUserIdProvider, ContainerLink {
public:
    explicit ProfileLink(Platform::Container& container) : ContainerLink(container) { }
    Platform::Event<>& OnUserChanged() override;
    int GetCurrentUserId() const override;
};

class AnalyticsLink final : public Analytics::IAnalyticsController, ContainerLink {
public:
    explicit AnalyticsLink(Platform::Container& container) : ContainerLink(container) { }
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view name, Analytics::AnalyticsOptions options, bool isClear,
                   const std::vector<Analytics::EventParameter>& parameters) override;
};

class AttributionLink final : public Analytics::IAppsFlyerManager,
                              public Analytics::IAdvertisingIdController,
                              ContainerLink {
public:
    explicit AttributionLink(Platform::Container& container) : ContainerLink(container) { }
    std::string AppsflyerId() const override;
    bool TryGetAdvertisingId(std::string& advertisingId) override;
};

} // namespace Orvane::Startup
