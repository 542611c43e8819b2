#pragma once

#include "platform/di/IDisposable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/core/startup/IAsyncInitializationService.h"
#include "src/core/startup/IInitialLoadscreen.h"
#include "src/core/startup/IStartFailurePopups.h"
#include "src/core/startup/ManagersFacade.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// A start service that did not finish its start in time.
class StartTimeoutException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The start-up driver: starts every start service, feeds the loading screen with progress
// and then builds the managers container, or shows the failure popup whose button reloads.
class ManagersContainerCreator : public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "ManagersContainerCreator";
    // Above the deferred deep link's own 30 s wait and the title request after it.
    static constexpr double DefaultStartServiceTimeoutSeconds = 60.0;

    struct Settings {
        // How long one start service may take before the driver fails it.
        double startServiceTimeoutSeconds = DefaultStartServiceTimeoutSeconds;
    };

    ManagersContainerCreator();
    explicit ManagersContainerCreator(Settings settings) : _settings(settings) { }
    ~ManagersContainerCreator() override;
    ManagersContainerCreator(const ManagersContainerCreator&) = delete;
    ManagersContainerCreator& operator=(const ManagersContainerCreator&) = delete;

    // Starts the services in list order; returns at once, the start goes on by itself.
    void Initialize(ManagersFacade::Factory& factory, std::vector<IAsyncInitializationService*> asyncServices,
                    IInitialLoadscreen& initialLoadScreen, IStartFailurePopups& popups);
    void Dispose() override;

    void ShowFailurePopup();
    void ShowServiceUnavailablePopup();
    void Reload();

    // Raised after a failure popup has been shown.
    Platform::Event<>& OnServicesInitializationFailed() { return _onServicesInitializationFailed; }

    // The managers container's root once it is built; null before and after a failure.
    ManagersFacade* Managers() const { return _managers; }
    // Every start task has completed (in any way).
    bool IsStartFinished() const { return _startFinished; }
    // How many of the start tasks have not completed yet.
    std::size_t PendingStarts() const;
    // The start task the driver waits for of a service it started (time limit included); an
    // invalid task for a service it does not know.
    Platform::Task<> StartTaskOf(const IAsyncInitializationService& service) const;

private:
    Platform::Task<> RunStart(std::vector<Platform::Task<>> tasks, Platform::CancellationToken alive);
    Platform::Task<> UpdateLoadscreenProgress(std::vector<Platform::Task<>> tasks, Platform::CancellationToken alive);
    void Fail(const std::exception_ptr& failure);

    Settings _settings;
    ManagersFacade::Factory* _factory = nullptr;
    IInitialLoadscreen* _initialLoadscreen = nullptr;
    IStartFailurePopups* _popups = nullptr;
    std::vector<const IAsyncInitializationService*> _services;
    std::vector<Platform::Task<>> _startTasks;
    ManagersFacade* _managers = nullptr;
    bool _startFinished = false;
    Platform::CancellationTokenSource _cancellationSource;
    // Shared by every service of the start: while one waits for the user, no time limit runs.
    std::shared_ptr<StartUserWaits> _userWaits = std::make_shared<StartUserWaits>();
    // Ends the time limits once every start is done, and everything when the driver goes.
    Platform::CancellationTokenSource _timeLimits;
    Platform::CancellationTokenSource _lifetime;
    Platform::Event<> _onServicesInitializationFailed;
};

} // namespace Orvane
