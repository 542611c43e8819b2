#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/requests/IClientRequest.h"
#include "src/core/localization/ILocalizationManager.h"

#include <memory>
#include <string>
#include <string_view>

namespace Orvane::Protocol {

// Holds one request: sends it at once, again on Refresh, on a language change (when given a
// localization manager) and when the user retries failed calls, and reports the outcome of
// the newest send only: the record, or null when it failed.
template <class TResponse, class TClient = IGameClient>
class RequestWrapper {
public:
    static constexpr std::string_view LogChannel = "Request wrapper";
    using Request = IClientRequest<TResponse, TClient>;

    RequestWrapper(std::shared_ptr<Request> request, TClient& client,
                   Localization::ILocalizationManager* localizationManager = nullptr)
        : _request(std::move(request)), _client(client), _localizationManager(localizationManager)
    {
        if (_localizationManager)
            _languageSubscription = _localizationManager->OnLanguageChanged().Subscribe(
                [this](const std::string& languageCode) { OnLanguageChanged(languageCode); });
        _reloadSubscription = _client.OnReloadFailedRequests().Subscribe([this] { ReloadFailedRequests(); });
        SendAsync();
    }
    ~RequestWrapper() { Dispose(); }

    RequestWrapper(const RequestWrapper&) = delete;
    RequestWrapper& operator=(const RequestWrapper&) = delete;

    Platform::Event<std::shared_ptr<TResponse>>& OnResponseOrNull() { return _onResponseOrNull; }

    void Refresh()
    {
        // Cancelled by Dispose and by destruction, which a handler below may cause.
        const Platform::CancellationToken lifetime = _cancellationTokenSource.Token();
        _onResponseOrNull.Invoke(nullptr);
        if (!lifetime.IsCancellationRequested())
            SendAsync();
    }

    void Dispose()
    {
        if (_isDisposed)
            return;
        _isDisposed = true;
        _languageSubscription.Reset();
        _reloadSubscription.Reset();
        _cancellationTokenSource.CancelAndDispose();
    }

    bool IsDisposed() const { return _isDisposed; }

private:
    void OnLanguageChanged(const std::string&) { Refresh(); }

    void ReloadFailedRequests()
    {
        if (_latestSendTask.IsValid() && (_latestSendTask.IsCompletedSuccessfully() || _latestSendTask.IsCanceled()))
            return;
        SendAsync();
    }

    void SendAsync()
    {
        Platform::Task<std::shared_ptr<TResponse>> task =
            _request->SendAsync(_client, _cancellationTokenSource.Token());
        _latestSendTask = task;
        Report(this, _cancellationTokenSource.Token(), task, _request).Forget();
    }

    // Keeps the request alive until its send is over; `lifetime` ends with the wrapper.
    // clang 14 cannot emit the function-sanitizer prologue of some coroutines inside class
    // templates ("Cannot represent a difference across sections").
#if defined(__clang__)
    __attribute__((no_sanitize("function")))
#endif
    static Platform::Task<>
    Report(RequestWrapper* self, Platform::CancellationToken lifetime, Platform::Task<std::shared_ptr<TResponse>> task,
           std::shared_ptr<Request> request)
    {
        std::shared_ptr<TResponse> outcome;
        try {
            outcome = co_await task;
        } catch (...) {
            // Already logged by the client or the request.
            outcome = nullptr;
        }
        if (lifetime.IsCancellationRequested() || !(self->_latestSendTask == task))
            co_return;
        self->_onResponseOrNull.Invoke(std::move(outcome));
        (void)request;
    }

    Platform::Event<std::shared_ptr<TResponse>> _onResponseOrNull;
    std::shared_ptr<Request> _request;
    TClient& _client;
    Localization::ILocalizationManager* _localizationManager;
    Platform::Task<std::shared_ptr<TResponse>> _latestSendTask;
    bool _isDisposed = false;
    Platform::CancellationTokenSource _cancellationTokenSource;
    Platform::Subscription _languageSubscription;
    Platform::Subscription _reloadSubscription;
};

} // namespace Orvane::Protocol
