#pragma once

#include "platform/di/IDisposable.h"
#include "platform/runtime/Event.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/engagement/notifications/DeviceNotificationsController.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform::Sdk {
class ILocalNotifications;
} // namespace Platform::Sdk

namespace Orvane::MobileNotifications {

// Sets up the device's notifications once the consent form and the ad SDK have started, asks
// for the permission, and clears everything of the app whenever it comes back to the front.
class MobileNotificationsManager final : public AsyncInitializationServiceBase, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "MobileNotificationsManager";

    struct Dependencies {
        const AsyncInitializationServiceBase& cmpManager;
        // The ad SDK wrapper's start.
        const AsyncInitializationServiceBase& appLovinManager;
        Platform::Sdk::ILocalNotifications& notifications;
        Platform::Event<bool>& appFocusChanged;
    };

    explicit MobileNotificationsManager(Dependencies dependencies);

    IMobileNotificationsController& Controller();
    bool IsInitialized() const { return _controller && _controller->IsInitialized(); }
    bool IsPermissionGranted() const { return _controller && _controller->IsPermissionGranted(); }
    bool IsReady() const { return _controller && _controller->IsReady(); }

    std::vector<Platform::Task<bool>> DependentServices() const override;
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    void Dispose() override;

private:
    void Initialize();
    void CancelAll();

    Dependencies _d;
    std::unique_ptr<DeviceNotificationsController> _controller;
    Platform::Subscription _focus;
};

} // namespace Orvane::MobileNotifications
