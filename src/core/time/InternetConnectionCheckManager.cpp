#include "src/core/time/InternetConnectionCheckManager.h"

#include "platform/device/DeviceInfo.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/Loop.h"
#include "src/core/logging/Vessik.h"

#include <cmath>
#include <exception>
#include <string>

namespace Orvane {

namespace {

double RealtimeSeconds()
{
    Platform::Loop* loop = Platform::Loop::Current();
    return loop ? loop->RealtimeSinceStartup() : 0.0;
}

std::string ExceptionText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace

InternetConnectionCheckManager::InternetConnectionCheckManager(IPingRequestSender& client,
                                                               const Platform::DeviceInfo& deviceInfo)
    : _client(client), _deviceInfo(deviceInfo)
{
}

InternetConnectionCheckManager::~InternetConnectionCheckManager()
{
    _life->disposed = true;
}

void InternetConnectionCheckManager::Initialize()
{
    _stopwatchStart.reset();
    _stopwatchElapsedMs = 0;
    PingLoop(_life, this).Forget();
}

void InternetConnectionCheckManager::Dispose()
{
    if (_life->disposed)
        return;
    _life->disposed = true;
    _disposeCancellationTokenSource.CancelAndDispose();
}

Platform::Task<> InternetConnectionCheckManager::PingLoop(std::shared_ptr<Life> life,
                                                          InternetConnectionCheckManager* self)
{
    while (!life->disposed) {
        try {
            Platform::Task<> ping = self->CheckInternetConnection(false);
            co_await ping;
        } catch (const std::exception& e) {
            // A throwing subscriber must not end the pings for the rest of the run.
            if (!life->disposed)
                Vessik::LogError(e, LogChannel);
        }
        // Not cancelled by disposal: the check above ends the loop after this wait.
        Platform::Task<> interval = Platform::Delay(PingRequestsIntervalMs, {}, Platform::DelayType::Realtime);
        co_await interval;
    }
}

Platform::Task<> InternetConnectionCheckManager::CheckInternetConnection(bool showPopupOnFailure)
{
    std::shared_ptr<Life> life = _life;
    if (life->disposed)
        co_return;
    if (_deviceInfo.InternetReachability() == Platform::NetworkReachability::NotReachable) {
        SetConnectionState(InternetConnectionState::Inactive);
        co_return;
    }

    RestartStopwatch();
    int timestamp = 0;
    std::exception_ptr failure;
    try {
        Platform::Task<int> sending =
            _client.SendPingAsync(showPopupOnFailure, _disposeCancellationTokenSource.Token());
        timestamp = co_await sending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (life->disposed)
        co_return;

    if (failure) {
        StopStopwatch();
        SetConnectionState(InternetConnectionState::Inactive);
        Vessik::LogError("Error getting Ping from server" + ExceptionText(failure), LogChannel);
        co_return;
    }
    if (timestamp <= 0)
        co_return;

    if (!_timestampReceived) {
        _timestampReceived = true;
        _onInternetConnectionInitialized.Invoke(timestamp);
        if (life->disposed)
            co_return;
    }
    StopStopwatch();
    SetConnectionState(_lastPing < BadConnectionThreshold ? InternetConnectionState::Active
                                                          : InternetConnectionState::Bad);
}

Platform::Task<> InternetConnectionCheckManager::WaitForAnyConnection(Platform::CancellationToken token)
{
    return WaitLoop(_life, this, std::move(token));
}

Platform::Task<> InternetConnectionCheckManager::WaitLoop(std::shared_ptr<Life> life,
                                                          InternetConnectionCheckManager* self,
                                                          Platform::CancellationToken token)
{
    while (true) {
        // A disposed service never pings again: waiting on it would never end.
        if (life->disposed)
            throw Platform::OperationCanceledException();
        if (self->HasAnyConnection())
            co_return;
        token.ThrowIfCancellationRequested();
        Platform::Task<> wait = Platform::Delay(PingRequestsIntervalMs, token, Platform::DelayType::Realtime);
        co_await wait;
    }
}

void InternetConnectionCheckManager::SetConnectionState(InternetConnectionState state)
{
    if (_connectionState == state)
        return;
    _connectionState = state;
    if (!_life->disposed)
        _onInternetConnectionStatusChanged.Invoke(state);
}

void InternetConnectionCheckManager::RestartStopwatch()
{
    _stopwatchElapsedMs = 0;
    _stopwatchStart = RealtimeSeconds();
}

void InternetConnectionCheckManager::StopStopwatch()
{
    if (_stopwatchStart) {
        _stopwatchElapsedMs += (RealtimeSeconds() - *_stopwatchStart) * 1000.0;
        _stopwatchStart.reset();
    }
    // The tiny bias keeps 0.12 s from reading as 119 ms after the division by 1000.
    _lastPing = static_cast<int>(std::floor(_stopwatchElapsedMs + 1e-6));
}

} // namespace Orvane
