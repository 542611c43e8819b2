#include "src/series/likes/LikesFavoritesFlags.h"

#include "platform/runtime/OperationCanceledException.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/client/NetworkException.h"

#include <utility>

namespace Orvane::Series {

namespace {

// Ends when the send has ended, never with its failure.
Platform::Task<> WhenSendEnded(Platform::Task<std::shared_ptr<Protocol::EmptyResponse>> sending)
{
    try {
        co_await sending;
    } catch (...) {
        // The sender reads the outcome itself.
    }
}

// The one-shot wait for the user's retry of failed requests: true at the next retry, false when
// cancelled first. The handler holds the wait until it has run or been dropped.
Platform::Task<bool> WaitForRetryAsync(Platform::Event<>& retry, const Platform::CancellationToken& token)
{
    struct Wait {
        Platform::TaskCompletionSource<bool> source;
        Platform::Subscription retried;
        Platform::CancellationRegistration cancelled;
    };
    auto wait = std::make_shared<Wait>();
    Platform::Task<bool> task = wait->source.GetTask();
    const std::weak_ptr<Wait> weak = wait;
    wait->retried = retry.Subscribe([wait] {
        wait->cancelled.Reset();
        wait->source.TrySetResult(true);
        // Drops this handler and with it the wait.
        wait->retried.Reset();
    });
    wait->cancelled = token.Register([weak] {
        if (auto waiting = weak.lock()) {
            waiting->source.TrySetResult(false);
            waiting->retried.Reset();
        }
    });
    return task;
}

} // namespace

LikesFavoritesFlags::LikesFavoritesFlags(Protocol::IGameClient& client, Login::IUserProfile& userProfile,
                                         Platform::Event<int>& requestErrorPopup)
    : _client(client), _userProfile(userProfile), _requestErrorPopup(requestErrorPopup)
{
}

LikesFavoritesFlags::~LikesFavoritesFlags()
{
    _userChanged.Reset();
    _activeSetRequestsCancellationTokenSources.clear();
}

void LikesFavoritesFlags::Initialize()
{
    _userChanged = _userProfile.OnUserChanged().Subscribe([this] { OnUserChanged(); });
}

void LikesFavoritesFlags::Dispose()
{
    _userChanged.Reset();
    CancelRunningRequests();
}

std::optional<bool> LikesFavoritesFlags::GetValue(int toonId)
{
    if (auto known = _knownValues.find(toonId); known != _knownValues.end())
        return known->second;
    if (!_activeListRequestsIds.contains(toonId))
        _requestedToonIds.insert(toonId);
    return std::nullopt;
}

void LikesFavoritesFlags::SetValue(int toonId, bool value)
{
    SetValueAsync(toonId, value).Forget();
}

Platform::Task<> LikesFavoritesFlags::SetValueAsync(int toonId, bool value)
{
    // The newest choice wins: the older one is not sent, or its outcome is not read.
    _activeSetRequestsCancellationTokenSources.erase(toonId);

    auto known = _knownValues.find(toonId);
    const bool flipped = known != _knownValues.end() && known->second != value;
    _knownValues[toonId] = value;
    if (flipped)
        _onKnownValuesChanged.Invoke();
    _onValuesChanged.Invoke();

    // Every await below ends with a look at this token before the service is touched again: it
    // is cancelled by a newer choice, by an account change and when the service goes.
    const Platform::CancellationToken token = _activeSetRequestsCancellationTokenSources[toonId].Token();
    if (auto last = _lastSends.find(toonId); last != _lastSends.end() && !last->second.IsCompleted()) {
        const Platform::Task<> previous = last->second;
        co_await previous;
        if (token.IsCancellationRequested())
            co_return;
    }

    std::shared_ptr<SetRequest> request = value ? CreateAddRequest(toonId) : CreateRemoveRequest(toonId);
    // Sent without the token: cancelling would end only the wait, not the transfer, and the
    // next choice must wait for the transfer's end.
    Platform::Task<std::shared_ptr<Protocol::EmptyResponse>> sending = request->SendAsync(_client);
    const Platform::Task<> ended = WhenSendEnded(sending);
    _lastSends[toonId] = ended;
    std::exception_ptr failure;
    try {
        co_await sending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (token.IsCancellationRequested())
        co_return;
    if (auto last = _lastSends.find(toonId); last != _lastSends.end() && last->second == ended)
        _lastSends.erase(last);

    if (!failure) {
        if (auto source = _activeSetRequestsCancellationTokenSources.find(toonId);
            source != _activeSetRequestsCancellationTokenSources.end() && source->second.Token() == token)
            _activeSetRequestsCancellationTokenSources.erase(source);
        // A list answer on its way may predate the change.
        ReloadListRequestsWith(toonId);
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const Platform::OperationCanceledException&) {
        // The client went away.
        co_return;
    } catch (...) {
    }
    ReportUnnoticedFailure(failure);

    // The optimistic flag stays; the choice goes again once the user retries failed requests.
    const Platform::Task<bool> retry = WaitForRetryAsync(_client.OnReloadFailedRequests(), token);
    const bool retried = co_await retry;
    if (!retried || token.IsCancellationRequested())
        co_return;
    const Platform::Task<> again = SetValueAsync(toonId, value);
    co_await again;
}

void LikesFavoritesFlags::Learn(int toonId, bool value, DueEvents& due)
{
    auto known = _knownValues.find(toonId);
    if (known == _knownValues.end()) {
        due.valuesChanged = true;
        _knownValues.emplace(toonId, value);
    } else if (known->second != value) {
        due.valuesChanged = true;
        due.knownValuesChanged = true;
        known->second = value;
    }
    _activeListRequestsIds.erase(toonId);
}

void LikesFavoritesFlags::Raise(const DueEvents& due)
{
    if (due.knownValuesChanged)
        _onKnownValuesChanged.Invoke();
    if (due.valuesChanged)
        _onValuesChanged.Invoke();
}

void LikesFavoritesFlags::ReportUnnoticedFailure(const std::exception_ptr& failure)
{
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const Network::NetworkException&) {
        // The client has shown its popup.
        return;
    } catch (const Platform::OperationCanceledException&) {
        return;
    } catch (...) {
    }
    _requestErrorPopup.Invoke(UnusableAnswerStatus);
}

void LikesFavoritesFlags::CancelRunningRequests()
{
    DisposeListRequests();
    _activeListRequestsIds.clear();
    // Destroying a source cancels it; moved out first, since cancelling resumes nothing here
    // but keeps the map out of reach of what a cancellation callback may do.
    auto sources = std::move(_activeSetRequestsCancellationTokenSources);
    _activeSetRequestsCancellationTokenSources.clear();
    sources.clear();
}

void LikesFavoritesFlags::OnUserChanged()
{
    CancelRunningRequests();
    const bool hadKnownValues = !_knownValues.empty();
    _knownValues.clear();
    if (hadKnownValues)
        _onKnownValuesChanged.Invoke();
    _onValuesChanged.Invoke();
}

} // namespace Orvane::Series
