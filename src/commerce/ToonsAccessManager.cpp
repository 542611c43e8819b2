/*
 * Decides which episodes of a title the user may open, and unlocks them with coins or passes.
 * Questions go through GetToonAccess, which answers from the cache or joins the title's running
 * fetch; unlocks put the access data from their answer into the same cache and announce it. A
 * login change empties the cache and raises a generation number, so that older fetches store
 * nothing. Coroutines copy the lifetime token before they wait and check it before they use the
 * manager again, because Dispose or destruction may come in between. Initialize must run first for
 * login and subscription changes to be noticed.
 */
#include "src/commerce/ToonsAccessManager.h"

#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/requests/catalogue/GetUserAccessRequest.h"
#include "src/backend/requests/catalogue/UnlockAllEpisodesRequest.h"
#include "src/backend/requests/catalogue/UnlockAnEpisodeRequest.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/ICurrenciesManager.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/community/ILoginController.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/IndexedFormat.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UiBlocker.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Orvane::Commerce {

using Platform::CancellationToken;
using Platform::Task;
using Protocol::EpisodeAccessData;
using Protocol::ToonAccessData;
using Protocol::UnlockResponseData;

namespace {

std::string Text(int value)
{
    return std::to_string(value);
}

bool IsOpen(const EpisodeAccessData& episode)
{
    return episode.isFree || episode.hasAccess;
}

// A missing episode list answers false whatever the predicate, so a false from AnyEpisodeLocked
// can also mean that there is no list.
template <class Predicate>
bool AnyEpisode(const ToonAccessData& access, Predicate predicate)
{
    return access.episodes && std::any_of(access.episodes->begin(), access.episodes->end(), predicate);
}

// Free episodes count as open whatever their access flag says.
bool AnyEpisodeLocked(const ToonAccessData& access)
{
    return AnyEpisode(access, [](const EpisodeAccessData& episode) { return !IsOpen(episode); });
}

} // namespace

ToonsAccessManager::ToonsAccessManager(Dependencies dependencies)
    : _countersManager(dependencies.countersManager), _client(dependencies.client),
      _userProfile(dependencies.userProfile), _loginController(dependencies.loginController),
      _uiBlocker(dependencies.uiBlocker), _timeManager(dependencies.timeManager),
      _readPageScreenManager(dependencies.readPageScreenManager), _currenciesManager(dependencies.currenciesManager),
      _screenManager(dependencies.screenManager), _subscriptionManager(dependencies.subscriptionManager)
{
}

ToonsAccessManager::~ToonsAccessManager()
{
    // Coroutines still waiting hold their own copy of the token; once they resume they throw on it
    // instead of touching the destroyed manager.
    _lifetime.Cancel();
}

void ToonsAccessManager::Initialize()
{
    _loginStatusChanged = _loginController.OnLoginStatusChanged().Subscribe([this](bool) { OnLoginStatusChanged(); });
    _subscriptionsChanged =
        _subscriptionManager.OnSubscriptionsChanged().Subscribe([this] { OnSubscriptionsChanged(); });
}

void ToonsAccessManager::Dispose()
{
    _lifetime.Cancel();
    // Unlocks cut short no longer release the blocker themselves.
    Unblock();
    _loginStatusChanged.Reset();
    _subscriptionsChanged.Reset();
}

// Access data -------------------------------------------------------------------------------

Task<ToonsAccessManager::Record> ToonsAccessManager::GetToonAccess(int toonId, bool forceRequest,
                                                                   CancellationToken token)
{
    if (!forceRequest) {
        const auto cached = _cache.find(toonId);
        if (cached != _cache.end())
            return Task<Record>::FromResult(cached->second);
    }
    // A forced request skips only the cache: if a fetch of this title is already running, the
    // caller joins it.
    return WaitForFetch(toonId, std::move(token));
}

Task<ToonsAccessManager::Record> ToonsAccessManager::WaitForFetch(int toonId, CancellationToken token)
{
    // Copied into the coroutine's frame, since the manager and its token source may be gone when a
    // wait ends.
    const CancellationToken lifetime = _lifetime.Token();
    while (true) {
        token.ThrowIfCancellationRequested();
        // Two callers asking for the same title at the same time share one request. The fetch is
        // copied out of the map because a login change may clear the map during the wait.
        const auto running = _runningTasks.find(toonId);
        const Fetch fetch = running != _runningTasks.end() ? running->second : StartFetch(toonId);
        // The caller's token ends only this wait; the fetch goes on for everybody else.
        if (token.CanBeCanceled() && !fetch.task.IsCompleted()) {
            // This task completes when the caller cancels, so WhenAny wakes for whichever comes
            // first, the record or the cancellation. The registration lasts to the end of this
            // block, and the token check after the wait tells the two apart. When both have
            // happened, the cancellation wins.
            Platform::TaskCompletionSource<> cancelled;
            auto onCancel = [cancelled]() mutable { cancelled.TrySetResult(); };
            const Platform::CancellationRegistration registration = token.Register(onCancel);
            std::vector<Task<>> either{fetch.task, cancelled.GetTask()};
            Task<std::size_t> first = Platform::WhenAny(std::move(either));
            co_await first;
            token.ThrowIfCancellationRequested();
        }
        Record record = co_await fetch.task;
        lifetime.ThrowIfCancellationRequested();
        // A fetch started in generation 3 that ends after a sign-in, in generation 4, fails this
        // test and the loop goes round. A null record of the current generation passes it, so a
        // failed fetch is reported to the caller and not repeated here.
        if (fetch.generation == _loginGeneration)
            co_return record;
        // Fetched for the account before a sign-in or sign-out: ask again for the current one.
    }
}

ToonsAccessManager::Fetch ToonsAccessManager::StartFetch(int toonId)
{
    Fetch fetch{RunFetch(toonId, _loginGeneration, _lifetime.Token()), _loginGeneration};
    // A fetch that is already complete has passed the point where it removes its own entry. Stored
    // now, that entry would stay, and later forced requests would keep getting its old result.
    if (!fetch.task.IsCompleted())
        _runningTasks[toonId] = fetch;
    return fetch;
}

// A failed request and an empty answer both end as null with one log line. Cancellation leaves as
// an exception, and so does any error that arrives once the lifetime is cancelled.
Task<ToonsAccessManager::Record> ToonsAccessManager::RunFetch(int toonId, int generation, CancellationToken lifetime)
{
    Record record;
    bool failed = false;
    try {
        auto request = std::make_shared<Protocol::GetUserAccessRequest>(toonId);
        Task<Record> sending = request->SendAsync(_client, lifetime);
        record = co_await sending;
    } catch (const Platform::OperationCanceledException&) {
        // Only the request was cancelled here, so the manager still exists and the entry must go,
        // or later callers would join a cancelled task. With the lifetime cancelled the map may no
        // longer exist and is left alone.
        if (!lifetime.IsCancellationRequested()) {
            const auto running = _runningTasks.find(toonId);
            if (running != _runningTasks.end() && running->second.generation == generation)
                _runningTasks.erase(running);
        }
        throw;
    } catch (const std::exception& exception) {
        if (lifetime.IsCancellationRequested())
            throw;
        failed = true;
        Vessik::LogError(FormatIndexed("Get toon access (toonId:{0}) request exception, message = {1}",
                                       {Text(toonId), exception.what()}),
                         LogChannel);
    }
    lifetime.ThrowIfCancellationRequested();
    // The entry is removed before the record is stored: storing raises OnToonAccessDataUpdated,
    // and a listener that forces a new request must not join this finished fetch.
    const auto running = _runningTasks.find(toonId);
    // The generation test protects a newer fetch of the same title. If a fetch of generation 1
    // ends after a sign-in has started one of generation 2, the entry belongs to the second and
    // stays.
    if (running != _runningTasks.end() && running->second.generation == generation)
        _runningTasks.erase(running);
    if (!record) {
        if (!failed)
            Vessik::LogError("Unable to get toon access, no data for toonId: " + Text(toonId), LogChannel);
        co_return nullptr;
    }
    // An outdated record is still returned, but it is not cached, and WaitForFetch discards it by
    // the same comparison.
    if (generation == _loginGeneration)
        AddOrReplaceUpdatedToonAccessDataToCache(toonId, record);
    co_return record;
}

// Callers check for null first, so the cache holds no null records.
void ToonsAccessManager::AddOrReplaceUpdatedToonAccessDataToCache(int toonId, const Record& record)
{
    Record& cached = _cache[toonId];
    // This compares pointers, not contents: a new object with equal data still replaces the old
    // one and raises the event.
    if (cached == record)
        return;
    cached = record;
    // Listeners get the caller's record and not the reference into the map, which a listener could
    // invalidate by having the cache cleared.
    OnToonAccessDataUpdated().Invoke(toonId, record);
}

void ToonsAccessManager::OnLoginStatusChanged()
{
    _cache.clear();
    // Fetches in flight belong to the previous account: they finish, but store nothing.
    ++_loginGeneration;
    // The fetches themselves go on, held by those waiting for them. Emptying the map makes the
    // next question start a fetch for the new account instead of joining an old one.
    _runningTasks.clear();
}

void ToonsAccessManager::OnSubscriptionsChanged()
{
    // Records not marked as subscription stay cached; the dropped ones are fetched again at the
    // next question.
    std::erase_if(_cache, [](const auto& entry) { return entry.second && entry.second->isSubscription; });
}

// Asynchronous questions --------------------------------------------------------------------

Task<bool> ToonsAccessManager::HasToonAccess(int toonId, int episodeId)
{
    const CancellationToken lifetime = _lifetime.Token();
    Task<Record> fetching = GetToonAccess(toonId, false, {});
    const Record access = co_await fetching;
    lifetime.ThrowIfCancellationRequested();
    // No record, after a failed fetch, counts as no access.
    co_return access&& IsEpisodeAccess(access.get(), episodeId);
}

Task<bool> ToonsAccessManager::IsUnlockAvailable(int toonId, int episodeId, AccessType accessType)
{
    const CancellationToken lifetime = _lifetime.Token();
    Task<Record> fetching = GetToonAccess(toonId, false, {});
    const Record access = co_await fetching;
    lifetime.ThrowIfCancellationRequested();
    // Missing data throws instead of answering false, so that it is not mistaken for a balance
    // that is too low; UnlockEpisode catches and logs it.
    if (!access)
        throw std::runtime_error("no access data of toon " + Text(toonId));
    switch (accessType) {
    case AccessType::Coins:
        if (!access->episodePrice)
            throw std::runtime_error("no episode price for toon " + Text(toonId));
        // Having exactly the price is enough: 5 coins pay for an episode that costs 5, and 4 do
        // not.
        co_return _currenciesManager.GetAmount(CurrencyType::Coins) >= *access->episodePrice;
    case AccessType::DailyPass:
        co_return IsDailyPassInteractable(*access, episodeId);
    case AccessType::AddPass:
        co_return IsAdPassInteractable(*access, episodeId);
    }
    Vessik::LogError(FormatIndexed("Unknown access type {0}", {Text(static_cast<int>(accessType))}), LogChannel);
    co_return false;
}

// Unlocks -----------------------------------------------------------------------------------

Task<std::shared_ptr<UnlockResponseData>> ToonsAccessManager::SendUnlockEpisode(int toonId, int episodeId,
                                                                                AccessType accessType)
{
    const CancellationToken lifetime = _lifetime.Token();
    try {
        auto request = std::make_shared<Protocol::UnlockAnEpisodeRequest>(toonId, episodeId, accessType);
        Task<std::shared_ptr<UnlockResponseData>> sending = request->SendAsync(_client, lifetime);
        std::shared_ptr<UnlockResponseData> answer = co_await sending;
        co_return answer;
    } catch (const std::exception& exception) {
        if (lifetime.IsCancellationRequested())
            throw;
        Vessik::LogError(FormatIndexed("Unlock episode'{0}'(toonId:{1}) request exception, message = {2}",
                                       {Text(episodeId), Text(toonId), exception.what()}),
                         LogChannel);
    }
    // Both callers treat null like an answer without access data, so a failed request needs no
    // separate path there.
    co_return nullptr;
}

Task<bool> ToonsAccessManager::UnlockEpisode(int toonId, int episodeId, AccessType accessType,
                                             std::optional<Protocol::ToonTypeSingle> contentType,
                                             bool isAutoUnlockApplicable)
{
    const CancellationToken lifetime = _lifetime.Token();
    // The blocker is taken before the first wait, so it already covers the access check and not
    // just the request.
    Block();
    try {
        Task<bool> steps = UnlockEpisodeSteps(toonId, episodeId, accessType, contentType, isAutoUnlockApplicable);
        const bool unlocked = co_await steps;
        co_return unlocked;
    } catch (const std::exception& exception) {
        // The manager may be gone by now, so neither the log nor Unblock below may run; Dispose
        // releases the blocker in this case.
        if (lifetime.IsCancellationRequested())
            throw;
        Vessik::LogError(FormatIndexed("something went wrong while unlocking: '{0}' toon: '{1}' {2}",
                                       {Text(episodeId), Text(toonId), exception.what()}),
                         LogChannel);
    }
    // Reached only after an exception, which can leave the steps before their own Unblock.
    Unblock();
    co_return false;
}

// Each return path unblocks itself, so a block taken by a newer unlock meanwhile stays.
Task<bool> ToonsAccessManager::UnlockEpisodeSteps(int toonId, int episodeId, AccessType accessType,
                                                  std::optional<Protocol::ToonTypeSingle> contentType,
                                                  bool isAutoUnlockApplicable)
{
    // The checks run from cheap to costly: access the user already has, then the need to log in,
    // then the balance or pass, and last the request that spends something. True is returned only
    // when the episode's screen has been opened.
    const CancellationToken lifetime = _lifetime.Token();
    Task<bool> asking = HasToonAccess(toonId, episodeId);
    const bool hasAccess = co_await asking;
    lifetime.ThrowIfCancellationRequested();
    if (hasAccess) {
        Unblock();
        OpenEpisode(toonId, episodeId, contentType, isAutoUnlockApplicable);
        co_return true;
    }

    if (_loginController.IsContentUnlockLoginNeed(accessType)) {
        // The popup gets a callback that starts the whole unlock over, access check included,
        // because another account may already own the episode.
        _loginController.ShowLogInPopup(UnlockAgain(toonId, episodeId, accessType, contentType, isAutoUnlockApplicable),
                                        "", "");
        Unblock();
        co_return false;
    }

    Task<bool> availability = IsUnlockAvailable(toonId, episodeId, accessType);
    const bool available = co_await availability;
    lifetime.ThrowIfCancellationRequested();
    if (!available) {
        // Released before the currency prompt below, which the user has to be able to answer.
        Unblock();
        // Only a lack of coins leads to a prompt; an unusable pass just ends the attempt.
        if (accessType != AccessType::Coins)
            co_return false;
        // IsUnlockAvailable gives only a yes or no, so the record is asked for again to read the
        // price. A cached record answers without a new request.
        Task<Record> fetching = GetToonAccess(toonId, false, {});
        const Record access = co_await fetching;
        lifetime.ThrowIfCancellationRequested();
        if (!access || !access->episodePrice)
            throw std::runtime_error("no episode price for toon " + Text(toonId));
        _currenciesManager.IsNeedShowRunOutOrLogIn(CurrencyType::Coins, *access->episodePrice, access->isSubscription,
                                                   false, PurchasedItemType::Unknown);
        co_return false;
    }

    Task<std::shared_ptr<UnlockResponseData>> sending = SendUnlockEpisode(toonId, episodeId, accessType);
    const std::shared_ptr<UnlockResponseData> answer = co_await sending;
    lifetime.ThrowIfCancellationRequested();
    if (!answer || !answer->toonAccessData) {
        Vessik::LogError(FormatIndexed("User access response is empty after unlock: '{0}' toon: '{1}'",
                                       {Text(episodeId), Text(toonId)}),
                         LogChannel);
        Unblock();
        co_return false;
    }
    // Stored before looking at the episode: even an answer that leaves it locked is newer than
    // what the cache holds.
    AddOrReplaceUpdatedToonAccessDataToCache(toonId, answer->toonAccessData);
    // The back end may have spent coins or tokens even when the episode did not open.
    if (answer->balances && accessType != AccessType::DailyPass)
        _userProfile.UpdateBalance(answer->balances.get());
    // A successful request is not enough; the returned record must show this episode as free or
    // accessible.
    if (!IsEpisodeAccess(answer->toonAccessData.get(), episodeId)) {
        Unblock();
        co_return false;
    }

    // The blocker ends here, so it does not cover the wait for the spend animation.
    Unblock();
    if (answer->balances && accessType == AccessType::Coins) {
        _countersManager.AnimateSpend(CurrencyType::Coins);
        // The episode's screen opens only after this wait, which gives the counter time to show
        // the spending.
        Task<> animation = Platform::Delay(SpendAnimationMs, lifetime);
        co_await animation;
        lifetime.ThrowIfCancellationRequested();
    }
    OpenEpisode(toonId, episodeId, contentType, isAutoUnlockApplicable);
    co_return true;
}

// Sends the request straight away: no blocker, no check of access, login or balance, no animation
// and no screen. The caller learns from the result whether the episode is open now.
Task<bool> ToonsAccessManager::UnlockEpisodeSilently(int toonId, int episodeId, AccessType accessType)
{
    const CancellationToken lifetime = _lifetime.Token();
    Task<std::shared_ptr<UnlockResponseData>> sending = SendUnlockEpisode(toonId, episodeId, accessType);
    const std::shared_ptr<UnlockResponseData> answer = co_await sending;
    lifetime.ThrowIfCancellationRequested();
    if (!answer || !answer->toonAccessData) {
        Vessik::LogError(FormatIndexed("User access response is empty after unlock: '{0}' toon: '{1}'",
                                       {Text(episodeId), Text(toonId)}),
                         LogChannel);
        co_return false;
    }
    AddOrReplaceUpdatedToonAccessDataToCache(toonId, answer->toonAccessData);
    // The balance is taken over for every access type here, before the episode's access is judged.
    if (answer->balances)
        _userProfile.UpdateBalance(answer->balances.get());
    co_return IsEpisodeAccess(answer->toonAccessData.get(), episodeId);
}

Task<bool> ToonsAccessManager::TryToUnlockAllEpisodes(int toonId)
{
    const CancellationToken lifetime = _lifetime.Token();
    Block();
    try {
        Task<bool> steps = UnlockAllSteps(toonId);
        const bool unlocked = co_await steps;
        co_return unlocked;
    } catch (const std::exception& exception) {
        if (lifetime.IsCancellationRequested())
            throw;
        Vessik::LogError(FormatIndexed("something went wrong while unlocking all episodes (toon: '{0}') {1}",
                                       {Text(toonId), exception.what()}),
                         LogChannel);
    }
    // As in UnlockEpisode, only an exception leads here; the steps release the blocker on their
    // own returns.
    Unblock();
    co_return false;
}

Task<bool> ToonsAccessManager::UnlockAllSteps(int toonId)
{
    const CancellationToken lifetime = _lifetime.Token();
    Task<Record> fetching = GetToonAccess(toonId, false, {});
    const Record access = co_await fetching;
    lifetime.ThrowIfCancellationRequested();
    if (!access || !access->bulkPrice) {
        Vessik::LogError(
            FormatIndexed("Try to unlock all episodes with coins, but toon access data is null. Toon: '{0}'.",
                          {Text(toonId)}),
            LogChannel);
        Unblock();
        co_return false;
    }
    // Keeps the request from being sent when there is no positive price or nothing is left to
    // unlock.
    if (!IsAnyToonEpisodeLockedAndBuyoutAvailable(*access)) {
        Vessik::LogError(
            FormatIndexed("Try to unlock all episodes with coins, but toon: '{0}' is not support this", {Text(toonId)}),
            LogChannel);
        Unblock();
        co_return false;
    }

    // Declared outside the try so that a failed request leaves it null and falls into the empty
    // answer check below.
    std::shared_ptr<UnlockResponseData> answer;
    try {
        auto request = std::make_shared<Protocol::UnlockAllEpisodesRequest>(toonId);
        Task<std::shared_ptr<UnlockResponseData>> sending = request->SendAsync(_client, lifetime);
        answer = co_await sending;
    } catch (const std::exception& exception) {
        if (lifetime.IsCancellationRequested())
            throw;
        Vessik::LogError(FormatIndexed("Unlock all episodes (in toonId:{0}) request exception, message = {1}",
                                       {Text(toonId), exception.what()}),
                         LogChannel);
    }
    lifetime.ThrowIfCancellationRequested();
    if (!answer || !answer->toonAccessData) {
        Vessik::LogError(FormatIndexed("User access response is empty after unlock: toon: '{0}'", {Text(toonId)}),
                         LogChannel);
        Unblock();
        co_return false;
    }
    // A reference into the answer, which the coroutine's frame keeps alive until the end.
    const ToonAccessData& unlocked = *answer->toonAccessData;
    AddOrReplaceUpdatedToonAccessDataToCache(toonId, answer->toonAccessData);
    if (answer->balances)
        _userProfile.UpdateBalance(answer->balances.get());
    // Has to come before the locked check: without a list AnyEpisodeLocked says false, and the
    // unlock would pass as complete.
    if (!unlocked.episodes) {
        Vessik::LogError(
            FormatIndexed("No episode access data after unlocking all episodes of toon: '{0}'", {Text(toonId)}),
            LogChannel);
        Unblock();
        co_return false;
    }
    // One locked episode is enough to fail: 9 open out of 10 returns false, although the cache and
    // balance have already been updated.
    if (AnyEpisodeLocked(unlocked)) {
        Unblock();
        co_return false;
    }

    Unblock();
    // Without balances in the answer there is no spending to show, so the result comes back
    // without the wait.
    if (answer->balances) {
        _countersManager.AnimateSpend(CurrencyType::Coins);
        Task<> animation = Platform::Delay(SpendAnimationMs, lifetime);
        co_await animation;
        lifetime.ThrowIfCancellationRequested();
    }
    co_return true;
}

std::function<void()> ToonsAccessManager::UnlockAgain(int toonId, int episodeId, AccessType accessType,
                                                      std::optional<Protocol::ToonTypeSingle> contentType,
                                                      bool isAutoUnlockApplicable)
{
    // The callback may run long after the manager is gone, so it carries its own copy of the token
    // and tests that before using this. Nobody waits for the new unlock, hence Forget.
    return [this, lifetime = _lifetime.Token(), toonId, episodeId, accessType, contentType, isAutoUnlockApplicable] {
        if (!lifetime.IsCancellationRequested())
            UnlockEpisode(toonId, episodeId, accessType, contentType, isAutoUnlockApplicable).Forget();
    };
}

void ToonsAccessManager::OpenEpisode(int toonId, int episodeId, std::optional<Protocol::ToonTypeSingle> contentType,
                                     bool isAutoUnlockApplicable)
{
    Protocol::ToonResourceExtensions::OpenScreenByContentType(toonId, episodeId, contentType, _screenManager,
                                                              _readPageScreenManager, isAutoUnlockApplicable);
}

void ToonsAccessManager::Block()
{
    // The block is registered under the manager, not under a single unlock, so Unblock needs no
    // record of which unlock took it.
    _uiBlocker.Block(this, std::string(LogChannel));
}

void ToonsAccessManager::Unblock()
{
    _uiBlocker.Unblock(this);
}

// Rules ---------------------------------------------------------------------------------------

const EpisodeAccessData* ToonsAccessManager::GetEpisodeAccessData(const ToonAccessData& access, int episodeId) const
{
    // Gives null when the list or the episode is missing. The result points into the record's own
    // list, so it must not outlive the record.
    if (!access.episodes)
        return nullptr;
    // Entries without an id are passed over, and the first match wins.
    for (const EpisodeAccessData& episode : *access.episodes)
        if (episode.episodeId && *episode.episodeId == episodeId)
            return &episode;
    return nullptr;
}

bool ToonsAccessManager::IsEpisodeAccess(const ToonAccessData* access, int episodeId) const
{
    if (!access)
        return false;
    const EpisodeAccessData* episode = GetEpisodeAccessData(*access, episodeId);
    // An unknown episode counts as locked, and is logged because the record was expected to list
    // it.
    if (!episode) {
        Vessik::LogError(FormatIndexed("No Episode access data: '{0}'", {Text(episodeId)}), LogChannel);
        return false;
    }
    return IsOpen(*episode);
}

bool ToonsAccessManager::IsDailyPassUnlockAvailable(const ToonAccessData& access, int episodeId) const
{
    const EpisodeAccessData* episode = GetEpisodeAccessData(access, episodeId);
    // Looks only at the episode's own flag; whether the title offers the pass and its timer has
    // run out is tested in IsDailyPassInteractable.
    return episode && episode->isDailyPass.value_or(false);
}

bool ToonsAccessManager::IsDailyPassInteractable(const ToonAccessData& access, int episodeId) const
{
    // A title with the daily pass whose next use lies an hour ahead gives false here, while
    // IsDailyPassUnlockAvailable still says true for its daily pass episodes.
    return access.isDailyPass && IsDailyPassUnlockAvailable(access, episodeId) &&
           IsPassFreeNow(access.dailyPassAvailableAt);
}

// The ad pass steps back behind the daily pass. Take a title with the daily pass and an episode
// that accepts both: while the daily timer runs, the ad pass is offered; once the daily pass is
// usable, it is not. An episode of that title that accepts only the ad pass gets false, and in a
// title without the daily pass every episode flagged for the ad pass gets true.
bool ToonsAccessManager::IsAdPassUnlockAvailable(const ToonAccessData& access, int episodeId) const
{
    const EpisodeAccessData* episode = GetEpisodeAccessData(access, episodeId);
    if (!episode || !episode->isAdPass.value_or(false))
        return false;
    if (episode->isDailyPass.value_or(false) && !IsDailyPassInteractable(access, episodeId))
        return true;
    return !access.isDailyPass;
}

bool ToonsAccessManager::IsAdPassInteractable(const ToonAccessData& access, int episodeId) const
{
    // The ad pass has its own timer, checked on top of the daily pass rule above.
    return access.isAdPass && IsAdPassUnlockAvailable(access, episodeId) && IsPassFreeNow(access.adPassAvailableAt);
}

bool ToonsAccessManager::IsDailyPassAnyEpisodeAvailable(const ToonAccessData& access) const
{
    return access.isDailyPass && AnyEpisode(access, [&](const EpisodeAccessData& episode) {
               // Open episodes are left out because a pass would gain nothing there, and those
               // without an id because the check looks the episode up by id.
               return !episode.hasAccess && !episode.isFree && episode.episodeId &&
                      IsDailyPassInteractable(access, *episode.episodeId);
           });
}

bool ToonsAccessManager::IsAdPassAnyEpisodeAvailable(const ToonAccessData& access) const
{
    return access.isAdPass && AnyEpisode(access, [&](const EpisodeAccessData& episode) {
               return !episode.hasAccess && !episode.isFree && episode.episodeId &&
                      IsAdPassInteractable(access, *episode.episodeId);
           });
}

bool ToonsAccessManager::IsAnyToonEpisodeLockedAndBuyoutAvailable(const ToonAccessData& access) const
{
    // A missing price and a price of 0 both mean that the title cannot be bought whole.
    return access.bulkPrice && *access.bulkPrice > 0 && AnyEpisodeLocked(access);
}

bool ToonsAccessManager::IsPassFreeNow(const std::optional<std::string>& availableAt) const
{
    // No time at all means that no wait is set, so the pass is free.
    if (!availableAt)
        return true;
    const std::optional<DateTime> instant = ParseUnixSeconds(*availableAt);
    // With the clock at 1000, "999" is free and "1000" is not yet. Text that cannot be parsed
    // counts as not free.
    return instant && *instant < _timeManager.UtcNow();
}

TimeSpan ToonsAccessManager::GetPassTimerLeft(const std::optional<std::string>& availableAt) const
{
    const std::optional<DateTime> instant = availableAt ? ParseUnixSeconds(*availableAt) : std::nullopt;
    const DateTime now = _timeManager.UtcNow();
    // With the clock at 1000, "1060" leaves 60 seconds. A missing, unreadable or past time gives
    // zero, so the result is never negative.
    if (!instant || *instant <= now)
        return TimeSpan::Zero();
    return *instant - now;
}

std::optional<DateTime> ToonsAccessManager::GetAccessExpiresAt(const ToonAccessData& access, int episodeId) const
{
    return AccessExpiresAfter(GetEpisodeAccessData(access, episodeId), _timeManager.UtcNow());
}

std::pair<int, int> ToonsAccessManager::GetPassAccessCount(const ToonAccessData& access, PassType passType) const
{
    // The second number is fixed at 1 for the daily pass, while the ad pass takes it from the
    // record: 2 episodes at a price of 3 give {2, 3}.
    switch (passType) {
    case PassType::DailyPass:
        return {access.dailyPassEpisodes, 1};
    case PassType::AdPass:
        return {access.adPassEpisodes, access.adPassPrice};
    case PassType::None:
        break;
    }
    return {0, 0};
}

} // namespace Orvane::Commerce
