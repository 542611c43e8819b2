/*
 * Brings up the notification controller, requests the permission and cancels scheduled and
 * delivered notifications, then repeats the cancelling on each gain of focus. The startup
 * coroutine awaits the base class's start first, and only then runs the setup and reports success.
 */
#include "src/engagement/notifications/MobileNotificationsManager.h"

#include "platform/sdk/ILocalNotifications.h"

#include <utility>

namespace Orvane::MobileNotifications {

MobileNotificationsManager::MobileNotificationsManager(Dependencies dependencies) : _d(dependencies) { }

IMobileNotificationsController& MobileNotificationsManager::Controller()
{
    // Created on first use and then kept. The state queries in the header do not create it; they
    // answer false until it exists.
    if (!_controller)
        _controller = std::make_unique<DeviceNotificationsController>(_d.notifications);
    return *_controller;
}

std::vector<Platform::Task<bool>> MobileNotificationsManager::DependentServices() const
{
    return {_d.cmpManager.InitializationTask(), _d.appLovinManager.InitializationTask()};
}

Platform::Task<> MobileNotificationsManager::StartInitializationAsync(Platform::CancellationToken token)
{
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    // A cancellation during the await ends the start here, before the device service is touched or
    // a result is set by this method.
    if (token.IsCancellationRequested() || Lifetime().IsCancellationRequested())
        co_return;
    Initialize();
    TrySetInitializationResult(true);
}

void MobileNotificationsManager::Initialize()
{
    IMobileNotificationsController& controller = Controller();
    controller.Initialize();
    // Not awaited, so initialization completes while the user's answer is still open.
    controller.RequestPermissionAsync().Forget();
    // Only effective once the permission is known: the controller forwards nothing before.
    CancelAll();
    // The handler captures this, so the subscription must not outlive the manager; Dispose drops
    // it.
    _focus = _d.appFocusChanged.Subscribe([this](bool hasFocus) {
        if (hasFocus)
            CancelAll();
    });
}

void MobileNotificationsManager::CancelAll()
{
    IMobileNotificationsController& controller = Controller();
    controller.CancelAllScheduledNotifications();
    controller.CancelAllDeliveredNotifications();
}

void MobileNotificationsManager::Dispose()
{
    _focus.Reset();
}

} // namespace Orvane::MobileNotifications
