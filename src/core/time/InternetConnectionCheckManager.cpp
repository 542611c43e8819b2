/*
 * Tracks whether the back end answers and how fast. A loop coroutine runs one check, waits out the
 * interval and checks again, while callers may run checks of their own; a check times its ping and
 * turns the outcome into a state, which is announced only when it changes. Waiting callers poll
 * that state instead of pinging. The coroutines keep a copy of the lifetime token and test it
 * after a suspension before touching the object, which may be destroyed by then.
 */
#include "src/core/time/InternetConnectionCheckManager.h"

#include "platform/device/DeviceInfo.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/LogText.h"
#include "src/core/logging/Vessik.h"

#include <cmath>
#include <exception>
#include <string>

namespace Orvane {

namespace {

// Rethrowing is how the message of a stored exception is reached; one not derived from
// std::exception gets a fixed text.
std::string ExceptionText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return Platform::CapLoggedText(e.what());
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace

InternetConnectionCheckManager::InternetConnectionCheckManager(IPingRequestSender& client,
                                                               const Platform::DeviceInfo& deviceInfo,
                                                               const Platform::IClock& clock)
    : _client(client), _deviceInfo(deviceInfo), _clock(clock)
{
}

void InternetConnectionCheckManager::Initialize()
{
    _stopwatchStart.reset();
    _stopwatchElapsedMs = 0;
    PingLoop(_disposeCancellationTokenSource.Token(), this).Forget();
}

void InternetConnectionCheckManager::Dispose()
{
    if (IsDisposed())
        return;
    _disposeCancellationTokenSource.CancelAndDispose();
}

// Static, with the token as a parameter, so that the loop condition after each wait reads nothing
// of an object that may be gone.
Platform::Task<> InternetConnectionCheckManager::PingLoop(Platform::CancellationToken lifetime,
                                                          InternetConnectionCheckManager* self)
{
    while (!lifetime.IsCancellationRequested()) {
        try {
            Platform::Task<> ping = self->CheckInternetConnection(false);
            co_await ping;
        } catch (const std::exception& e) {
            // A throwing subscriber must not end the pings for the rest of the run.
            if (!lifetime.IsCancellationRequested())
                Vessik::LogError(e, LogChannel);
        }
        // Not cancelled by disposal: the check above ends the loop after this wait.
        Platform::Task<> interval = Platform::Delay(PingRequestsIntervalMs, {}, Platform::DelayType::Realtime);
        co_await interval;
    }
}

Platform::Task<> InternetConnectionCheckManager::CheckInternetConnection(bool showPopupOnFailure)
{
    const Platform::CancellationToken lifetime = _disposeCancellationTokenSource.Token();
    if (lifetime.IsCancellationRequested())
        co_return;
    // Without a network the state turns Inactive with no request, and the last measured time
    // stays.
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
        // Kept for later, because the lifetime test must come first: a ping that fails through
        // disposal then leaves no log line or event.
        failure = std::current_exception();
    }
    if (lifetime.IsCancellationRequested())
        co_return;

    if (failure) {
        StopStopwatch();
        SetConnectionState(InternetConnectionState::Inactive);
        Vessik::LogError("Error getting Ping from server" + ExceptionText(failure), LogChannel);
        co_return;
    }
    // An answer without a usable time leaves the state and the last ping as they were.
    if (timestamp <= 0)
        co_return;

    // The flag goes up before the event, so a subscriber that starts another check cannot cause a
    // second one. A subscriber may also dispose the service, hence the repeated lifetime test.
    if (!_timestampReceived) {
        _timestampReceived = true;
        _onInternetConnectionInitialized.Invoke(timestamp);
        if (lifetime.IsCancellationRequested())
            co_return;
    }
    StopStopwatch();
    // The threshold itself counts as slow: 499 ms gives Active, 500 ms gives Bad.
    SetConnectionState(_lastPing < BadConnectionThreshold ? InternetConnectionState::Active
                                                          : InternetConnectionState::Bad);
}

Platform::Task<> InternetConnectionCheckManager::WaitForAnyConnection(Platform::CancellationToken token)
{
    return WaitLoop(_disposeCancellationTokenSource.Token(), this, std::move(token));
}

Platform::Task<> InternetConnectionCheckManager::WaitLoop(Platform::CancellationToken lifetime,
                                                          InternetConnectionCheckManager* self,
                                                          Platform::CancellationToken token)
{
    while (true) {
        // A disposed service never pings again: waiting on it would never end.
        if (lifetime.IsCancellationRequested())
            throw Platform::OperationCanceledException();
        // Looked at before the caller's token, so an existing connection completes the wait even
        // if that token is already cancelled.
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
    // Stored before the event, so subscribers that ask for the state see the new one.
    _connectionState = state;
    if (!IsDisposed())
        _onInternetConnectionStatusChanged.Invoke(state);
}

void InternetConnectionCheckManager::RestartStopwatch()
{
    _stopwatchElapsedMs = 0;
    _stopwatchStart = _clock.RealtimeSinceStartup();
}

void InternetConnectionCheckManager::StopStopwatch()
{
    if (_stopwatchStart) {
        _stopwatchElapsedMs += (_clock.RealtimeSinceStartup() - *_stopwatchStart) * 1000.0;
        _stopwatchStart.reset();
    }
    // The tiny bias keeps 0.12 s from reading as 119 ms after the division by 1000.
    _lastPing = static_cast<int>(std::floor(_stopwatchElapsedMs + 1e-6));
}

} // namespace Orvane
