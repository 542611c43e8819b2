#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/IClock.h"
#include "platform/runtime/Task.h"
#include "src/core/time/IPingRequestSender.h"
#include "src/core/time/InternetConnectionState.h"

#include <memory>
#include <optional>
#include <string_view>

namespace Platform {
class DeviceInfo;
}

namespace Orvane {

// Tells whether the back end can be reached and how quickly: pings it at start and
// 5000 ms after each finished ping, and raises an event on each change of state.
class InternetConnectionCheckManager : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr int PingRequestsIntervalMs = 5000;
    static constexpr int BadConnectionThreshold = 500;
    static constexpr std::string_view LogChannel = "InternetConnectionCheckManager";

    InternetConnectionCheckManager(IPingRequestSender& client, const Platform::DeviceInfo& deviceInfo,
                                   const Platform::IClock& clock);
    InternetConnectionCheckManager(const InternetConnectionCheckManager&) = delete;
    InternetConnectionCheckManager& operator=(const InternetConnectionCheckManager&) = delete;

    void Initialize() override;
    void Dispose() override;

    InternetConnectionState ConnectionState() const { return _connectionState; }
    int LastPing() const { return _lastPing; }
    bool HasAnyConnection() const
    {
        return _connectionState == InternetConnectionState::Active || _connectionState == InternetConnectionState::Bad;
    }

    // Completes once the state is Active or Bad, looking again every 5000 ms; never pings.
    // Ends cancelled with the token, and also once the service is disposed.
    Platform::Task<> WaitForAnyConnection(Platform::CancellationToken token);
    // One ping with its state update; never throws.
    Platform::Task<> CheckInternetConnection(bool showPopupOnFailure);

    // Raised once, for the first ping whose answer carries a positive timestamp.
    Platform::Event<int>& OnInternetConnectionInitialized() { return _onInternetConnectionInitialized; }
    Platform::Event<InternetConnectionState>& OnInternetConnectionStatusChanged()
    {
        return _onInternetConnectionStatusChanged;
    }

private:
    // `lifetime` is the service's own token: cancelled on Dispose and when the service is
    // destroyed, so a ping or wait finishing after teardown sees it is gone.
    static Platform::Task<> PingLoop(Platform::CancellationToken lifetime, InternetConnectionCheckManager* self);
    static Platform::Task<> WaitLoop(Platform::CancellationToken lifetime, InternetConnectionCheckManager* self,
                                     Platform::CancellationToken token);
    bool IsDisposed() const { return _disposeCancellationTokenSource.IsCancellationRequested(); }
    void SetConnectionState(InternetConnectionState state);
    void RestartStopwatch();
    void StopStopwatch();

    IPingRequestSender& _client;
    const Platform::DeviceInfo& _deviceInfo;
    const Platform::IClock& _clock;
    InternetConnectionState _connectionState = InternetConnectionState::None;
    int _lastPing = 0;
    // The loop's real-time clock in seconds when the stopwatch was (re)started.
    std::optional<double> _stopwatchStart;
    double _stopwatchElapsedMs = 0;
    bool _timestampReceived = false;
    Platform::CancellationTokenSource _disposeCancellationTokenSource;
    Platform::Event<int> _onInternetConnectionInitialized;
    Platform::Event<InternetConnectionState> _onInternetConnectionStatusChanged;
};

} // namespace Orvane
