/*
 * Keeps the latest account record from the back end and tells subscribers how it differs from the
 * one before. Replies to refreshes arrive through UpdateAccountInfoThrowsAsync and records
 * obtained elsewhere through UpdateAccountInfoExternal; both end in UpdateUserData, which
 * compares, swaps the record and then raises events. The UpdateBalance overloads change the
 * balances inside the held record instead. AuthService is given a pointer to the profile for the
 * profile's lifetime and is consulted about credentials on each new record.
 */
#include "src/backend/identity/UserProfile.h"

#include "platform/sdk/ICrashReporter.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/requests/catalogue/GetInfoRequestV2.h"
#include "src/core/logging/Vessik.h"

#include <string>

namespace Orvane::Login {

UserProfile::UserProfile(AuthService& authService, Protocol::IGameClient& client,
                         Platform::Sdk::ICrashReporter* crashReporter)
    : _authService(authService), _client(client), _crashReporter(crashReporter)
{
    _authService.SetUserProfile(this);
}

UserProfile::~UserProfile()
{
    // Passes null without checking who is registered, so an old profile must be destroyed before
    // its replacement is constructed, and AuthService must still be alive here.
    _authService.SetUserProfile(nullptr);
}

std::vector<Platform::Task<bool>> UserProfile::DependentServices() const
{
    return {_authService.InitializationTask()};
}

// An account that has already arrived, for example through UpdateAccountInfoExternal, saves the
// request; otherwise one is sent and its outcome settles the initialization task.
Platform::Task<> UserProfile::StartInitializationAsync(Platform::CancellationToken token)
{
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (token.IsCancellationRequested())
        co_return;
    if (_accountInfo) {
        TrySetInitializationResult(true);
    } else {
        try {
            Platform::Task<> refresh = UpdateAccountInfoThrowsAsync(token, false);
            co_await refresh;
            TrySetInitializationResult(true);
        } catch (...) {
            TrySetInitializationException(std::current_exception());
        }
    }
    // The failure above was stored, not rethrown; awaiting the initialization task is what makes
    // the returned task fault as well.
    Platform::Task<bool> initialization = InitializationTask();
    co_await initialization;
}

const UserProfile::Balances* UserProfile::BalancesOf(const Protocol::AccountInfoResource& info)
{
    return info.balances.empty() ? nullptr : &info.balances;
}

const UserProfile::Balances* UserProfile::CurrentBalances() const
{
    return _accountInfo ? BalancesOf(*_accountInfo) : nullptr;
}

// A key the record lacks reads as 0, just as it does without a record. The map is keyed by
// std::string with the default ordering, so the lookup needs a real string.
int UserProfile::BalanceOf(std::string_view key) const
{
    if (!_accountInfo)
        return 0;
    auto found = _accountInfo->balances.find(std::string(key));
    return found == _accountInfo->balances.end() ? 0 : found->second;
}

int UserProfile::Balance() const
{
    return BalanceOf(Protocol::AccountInfoResource::BalanceIdCoins);
}
int UserProfile::AdPassBalance() const
{
    return BalanceOf(Protocol::AccountInfoResource::BalanceIdAdPasses);
}

std::optional<LoginMethod> UserProfile::CurrentLoginMethod() const
{
    return _authService.CurrentLoginMethod();
}

std::optional<std::string> UserProfile::OriginName() const
{
    std::optional<LoginMethod> method = CurrentLoginMethod();
    if (!method || LoginMethodName(*method).empty())
        return std::nullopt;
    return std::string(LoginMethodName(*method));
}

// Accounts without a link time are skipped: times of 50, 20 and absent give 20. The result is
// absent when no account has one.
std::optional<std::int64_t> UserProfile::SocialAccountLinkedAt() const
{
    if (!_accountInfo || !_accountInfo->socialAccounts)
        return std::nullopt;
    std::optional<std::int64_t> earliest;
    for (const Protocol::SocialAccountResource& account : *_accountInfo->socialAccounts)
        if (account.linkedAt && (!earliest || *account.linkedAt < *earliest))
            earliest = account.linkedAt;
    return earliest;
}

void UserProfile::UpdateAccountInfo(std::function<void(bool)> onComplete)
{
    Platform::Task<bool> refresh = UpdateAccountInfoAsync();
    // The callback keeps its own handle on the task so that it can read the outcome; checking for
    // success first keeps GetResult away from a faulted task.
    refresh.OnCompleted([refresh, onComplete = std::move(onComplete)] {
        if (onComplete)
            onComplete(refresh.IsCompletedSuccessfully() && refresh.GetResult());
    });
}

Platform::Task<bool> UserProfile::UpdateAccountInfoAsync()
{
    try {
        Platform::Task<> refresh = UpdateAccountInfoThrowsAsync({}, false);
        co_await refresh;
    } catch (...) {
        co_return false;
    }
    co_return true;
}

Platform::Task<> UserProfile::UpdateAccountInfoThrowsAsync(Platform::CancellationToken token, bool showPopupOnFailure)
{
    Platform::Task<std::shared_ptr<Protocol::GetInfoResponseV2>> sending =
        SendAccountInfoRequestAsync(token, showPopupOnFailure, std::nullopt);
    std::shared_ptr<Protocol::GetInfoResponseV2> response = co_await sending;
    // A reply that arrives after cancellation is dropped, so the held account stays as it was.
    if (token.IsCancellationRequested())
        co_return;
    UpdateUserData(response->data);
}

// Sends the request and hands back the reply without applying it to the profile. The request
// object lives in this coroutine's frame, so awaiting here, instead of passing the task on, keeps
// it alive until the reply is in.
Platform::Task<std::shared_ptr<Protocol::GetInfoResponseV2>>
UserProfile::SendAccountInfoRequestAsync(Platform::CancellationToken token, bool showPopupOnFailure,
                                         std::optional<std::string> backendTokenOverride)
{
    Protocol::GetInfoRequestV2 request;
    request.showPopupOnFailure = showPopupOnFailure;
    Platform::Task<std::shared_ptr<Protocol::GetInfoResponseV2>> sending =
        request.SendAsync(_client, token, std::move(backendTokenOverride));
    std::shared_ptr<Protocol::GetInfoResponseV2> response = co_await sending;
    co_return response;
}

void UserProfile::UpdateAccountInfoExternal(std::shared_ptr<Protocol::AccountInfoResource> newAccountInfo)
{
    UpdateUserData(std::move(newAccountInfo));
}

// Compares everything against the old record first, then swaps, then raises user, balance and page
// in that order, so subscribers already read the new account.
void UserProfile::UpdateUserData(std::shared_ptr<Protocol::AccountInfoResource> newAccountInfo)
{
    if (!newAccountInfo) {
        Vessik::LogError("Unable to apply an empty account info", LogChannel);
        return;
    }
    const bool changed = _authService.CheckBackendLoginChange(*newAccountInfo);
    const bool sameUser = _accountInfo && _accountInfo->id == newAccountInfo->id;
    const bool balancesEqual = ValueEquals(CurrentBalances(), BalancesOf(*newAccountInfo));
    // Changed credentials or balances count as a page change by themselves. Going from 5 to 6
    // coins leaves this false without comparing the fields, so both the balance and the page event
    // follow.
    bool pageUnchanged = false;
    if (!changed && balancesEqual)
        pageUnchanged = !IsProfilePageChanged(*newAccountInfo);

    _accountInfo = std::move(newAccountInfo);
    // The id is read from the member because the parameter was moved from above.
    if (_crashReporter)
        _crashReporter->SetUserId(std::to_string(_accountInfo->id));

    if (!sameUser)
        _onUserChanged.Invoke();
    if (!balancesEqual)
        _onBalanceUpdated.Invoke();
    if (!pageUnchanged)
        _onProfilePageUpdated.Invoke();
}

// Looks at the fields listed here and not at, say, locale or ghostId. It compares with the held
// record, so it has to run before that record is replaced.
bool UserProfile::IsProfilePageChanged(const Protocol::AccountInfoResource& n) const
{
    const Protocol::AccountInfoResource* c = _accountInfo.get();
    if (!c)
        return true; // the id (and everything else) is missing on one side
    return c->id != n.id || c->isGhost != n.isGhost || c->name != n.name || c->email != n.email ||
           c->avatarUrl != n.avatarUrl;
}

bool UserProfile::ValueEquals(const Balances* a, const Balances* b, const std::function<bool(int, int)>& comparer)
{
    if (a == b)
        return true;
    if (!a || !b || a->size() != b->size())
        return false;
    // With equal sizes, finding each key of one map in the other proves the key sets are the same,
    // so no second pass is needed. A comparer decides about values, not keys.
    for (const auto& [key, value] : *a) {
        auto found = b->find(key);
        if (found == b->end())
            return false;
        if (comparer ? !comparer(value, found->second) : value != found->second)
            return false;
    }
    return true;
}

void UserProfile::UpdateBalance(const Protocol::IBalanceData* balanceData)
{
    if (!balanceData || !_accountInfo) {
        Vessik::LogError("Error while try to apply empty balances", LogChannel);
        return;
    }
    // Writes two keys in place and leaves other balances alone. The event follows even when both
    // numbers are what they were.
    _accountInfo->balances[std::string(Protocol::AccountInfoResource::BalanceIdCoins)] = balanceData->Balance();
    _accountInfo->balances[std::string(Protocol::AccountInfoResource::BalanceIdAdPasses)] =
        balanceData->AdPassBalance();
    _onBalanceUpdated.Invoke();
}

void UserProfile::UpdateBalance(const Protocol::IBalancesProvider* balancesProvider)
{
    if (!balancesProvider || !_accountInfo) {
        Vessik::LogError("Unable to update balance, empty balance provider", LogChannel);
        return;
    }
    const Balances& balances = balancesProvider->Balances();
    // An empty provider map is treated as absent, matching CurrentBalances, so empty against empty
    // raises nothing.
    if (ValueEquals(CurrentBalances(), balances.empty() ? nullptr : &balances))
        return;
    // Replaces the whole map, so a key the provider leaves out reads as 0 afterwards.
    _accountInfo->balances = balances;
    _onBalanceUpdated.Invoke();
}

} // namespace Orvane::Login
